#pragma once

#include <string>
#include <string_view>

// The HTML content shipped with the program, one folder per language:
// <program folder>Addins/Language/<language id>/<Subfolder>/.
namespace tw {

inline constexpr int kFallbackLanguageId = 1033;

// The content folder of Subfolder ("Stress", "Customiser") for LanguageId, or the
// English one when the program has none for that language; with a trailing '/'.
std::string LanguageContentFolder(const std::string& programFolder, int languageId,
                                  std::string_view subfolder);

}  // namespace tw
