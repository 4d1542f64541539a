#pragma once

#include <string>
#include <string_view>

// The suite's per-user folders below the local application data folder.
namespace tw {

// The name of the per-user data folder below <local application data>/HLVN/.
inline constexpr std::string_view kDataFolderWord = "data";

// <local application data>/HLVN/ with a trailing '/', or with Word appended (and a
// trailing '/'); empty when the local application data folder cannot be named.
std::string SuiteFolder(std::string_view word = {});

}  // namespace tw
