/*
 * Maps POSIX locale names to numeric language ids through a fixed table. The codeset and modifier
 * are stripped first; then a full language_TERRITORY match is tried with SameText, then the first
 * entry with the same language part, and 1033 is the result otherwise. GetDefaultUILanguage
 * applies this to the first non-empty variable among LC_ALL, LC_MESSAGES and LANG.
 */
#include "lib/locale_id.h"

#include <cstdlib>
#include <string>

#include "lib/strings.h"

namespace tw {
namespace {

struct LocaleLanguage {
    std::string_view name;  // language_TERRITORY, or a language alone
    uint16_t id;
};

// The first entry of each language is its main territory: a locale naming only
// the language, or a territory not listed, takes that one.
constexpr LocaleLanguage kLanguages[] = {
    {"en_US", 1033},  {"en_GB", 2057},  {"en_AU", 3081},  {"en_CA", 4105},  {"en_NZ", 5129}, {"en_IE", 6153},
    {"en_ZA", 7177},  {"en_IN", 16393}, {"de_DE", 1031},  {"de_CH", 2055},  {"de_AT", 3079}, {"de_LU", 4103},
    {"de_LI", 5127},  {"fr_FR", 1036},  {"fr_BE", 2060},  {"fr_CA", 3084},  {"fr_CH", 4108}, {"fr_LU", 5132},
    {"nl_NL", 1043},  {"nl_BE", 2067},  {"it_IT", 1040},  {"it_CH", 2064},  {"es_ES", 3082}, {"es_MX", 2058},
    {"es_AR", 11274}, {"es_CO", 9226},  {"es_CL", 13322}, {"es_US", 21514}, {"pt_BR", 1046}, {"pt_PT", 2070},
    {"sv_SE", 1053},  {"sv_FI", 2077},  {"da_DK", 1030},  {"nb_NO", 1044},  {"no_NO", 1044}, {"nn_NO", 2068},
    {"fi_FI", 1035},  {"is_IS", 1039},  {"pl_PL", 1045},  {"cs_CZ", 1029},  {"sk_SK", 1051}, {"hu_HU", 1038},
    {"sl_SI", 1060},  {"hr_HR", 1050},  {"sr_RS", 9242},  {"bs_BA", 5146},  {"ro_RO", 1048}, {"bg_BG", 1026},
    {"el_GR", 1032},  {"tr_TR", 1055},  {"ru_RU", 1049},  {"uk_UA", 1058},  {"be_BY", 1059}, {"et_EE", 1061},
    {"lv_LV", 1062},  {"lt_LT", 1063},  {"ca_ES", 1027},  {"eu_ES", 1069},  {"gl_ES", 1110}, {"ga_IE", 2108},
    {"cy_GB", 1106},  {"mt_MT", 1082},  {"sq_AL", 1052},  {"mk_MK", 1071},  {"ar_SA", 1025}, {"ar_EG", 3073},
    {"he_IL", 1037},  {"fa_IR", 1065},  {"hi_IN", 1081},  {"th_TH", 1054},  {"vi_VN", 1066}, {"id_ID", 1057},
    {"ms_MY", 1086},  {"ja_JP", 1041},  {"ko_KR", 1042},  {"zh_CN", 2052},  {"zh_TW", 1028}, {"zh_HK", 3076},
    {"zh_SG", 4100},
};

// "de_DE.UTF-8@euro" -> "de_DE": the codeset and the modifier do not change the language.
std::string_view languageAndTerritory(std::string_view name) {
    // The name is cut at whichever of '.' or '@' comes first, so "en_GB@euro" gives "en_GB".
    const size_t end = name.find_first_of(".@");
    return end == std::string_view::npos ? name : name.substr(0, end);
}

}  // namespace

uint16_t LanguageIdOfLocale(std::string_view localeName) {
    const std::string_view name = languageAndTerritory(localeName);
    for (const LocaleLanguage& entry : kLanguages) {
        // The first matching entry wins; "nb_NO" and "no_NO" both map to 1044.
        if (SameText(entry.name, name)) return entry.id;
    }
    // A name without '_' is taken whole as the language. "de_BE" falls back to the first "de"
    // entry, de_DE, giving 1031, and "nl" gives 1043.
    const std::string_view language = name.substr(0, name.find('_'));
    for (const LocaleLanguage& entry : kLanguages) {
        if (SameText(entry.name.substr(0, entry.name.find('_')), language)) return entry.id;
    }
    return kEnglishLanguageId;
}

uint16_t GetDefaultUILanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set decides, even when its language is unknown: the result is
        // then 1033, and later variables are not tried.
        if (value != nullptr && value[0] != '\0') return LanguageIdOfLocale(value);
    }
    return kEnglishLanguageId;
}

}  // namespace tw
