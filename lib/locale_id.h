#pragma once

#include <cstdint>
#include <string_view>

// The numeric language ids the language files are named by (1033 U.S. English,
// 1031 German, 2057 British English, ...), worked out from POSIX locale names.
namespace tw {

inline constexpr uint16_t kEnglishLanguageId = 1033;

// The id of a locale name such as "de_DE.UTF-8", "en_GB@euro" or "nl": the
// language and territory are matched first, then the language alone (its main
// territory). "C", "POSIX", an empty name and an unknown language give 1033.
uint16_t LanguageIdOfLocale(std::string_view localeName);

// The user's interface language: the locale named by LC_ALL, else LC_MESSAGES,
// else LANG (the first one set and not empty).
uint16_t GetDefaultUILanguage();

}  // namespace tw
