#pragma once

#include <string>
#include <string_view>

// The texts of a report document's info block are stored in the Windows code page
// 1252 (Western); the suite's strings are UTF-8.
namespace tw {

// Characters that the code page lacks become '?'.
std::string Utf8ToWindows1252(std::string_view text);
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace tw
