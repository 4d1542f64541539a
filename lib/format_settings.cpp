/*
 * Builds FormatSettings from a POSIX locale by querying nl_langinfo_l for the separators, the
 * strftime date and time patterns, the AM/PM strings and the month and day names. The strftime
 * patterns are translated into the program's own pattern letters. FromLocale falls back to the
 * English defaults for C-like locales or for locales that cannot be opened. It derives the short
 * time and long date patterns from the translated ones. A process-wide copy is created lazily
 * under std::call_once, and both the getter and the setter trigger that first read, so a value
 * that has been set is never replaced later by the lazy read.
 */
#include "lib/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

namespace tw {
namespace {

// Turns a strftime pattern of the C library into our pattern letters. Letters that
// are not conversions are quoted so they stay literal.
std::string fromStrftime(std::string_view pattern) {
    // Literal characters collect in literal and are flushed only before a conversion's piece or at
    // the end, so each run of adjacent literals is quoted as one unit. For example, "%H:%M:%S"
    // becomes "hh:nn:ss".
    std::string result;
    std::string literal;
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        bool hasLetter = false;
        for (char c : literal)
            hasLetter = hasLetter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        result += hasLetter ? "\"" + literal + "\"" : literal;
        literal.clear();
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A '%' that is the pattern's last character has no conversion letter and stays as literal
        // text.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            literal.push_back(pattern[i]);
            continue;
        }
        char conversion = pattern[++i];
        // Flags and field widths of the GNU extensions carry no meaning for us.
        while ((conversion == '-' || conversion == '_' || conversion == '0' || conversion == 'E' ||
                conversion == 'O') &&
               i + 1 < pattern.size()) {
            conversion = pattern[++i];
        }
        const char* piece = nullptr;
        switch (conversion) {
            case 'd':
                piece = "dd";
                break;
            case 'e':
                piece = "d";
                break;
            case 'm':
                piece = "mm";
                break;
            case 'y':
                piece = "yy";
                break;
            case 'Y':
                piece = "yyyy";
                break;
            case 'b':
            case 'h':
                piece = "mmm";
                break;
            case 'B':
                piece = "mmmm";
                break;
            case 'a':
                piece = "ddd";
                break;
            case 'A':
                piece = "dddd";
                break;
            case 'H':
            case 'I':
                piece = "hh";
                break;
            case 'k':
            case 'l':
                piece = "h";
                break;
            case 'M':
                piece = "nn";
                break;
            case 'S':
                piece = "ss";
                break;
            case 'p':
            case 'P':
                piece = "AMPM";
                break;
            case 'T':
                piece = "hh:nn:ss";
                break;
            case 'R':
                piece = "hh:nn";
                break;
            case 'r':
                piece = "hh:nn:ss AMPM";
                break;
            case 'D':
                piece = "mm/dd/yy";
                break;
            case 'F':
                piece = "yyyy/mm/dd";
                break;
            // "%%" adds the percent sign to the pending literal run, not as a piece, so it can end
            // up inside quotes together with neighbouring letters.
            case '%':
                literal.push_back('%');
                continue;
            // An unlisted conversion produces nothing at all, and its '%' is dropped as well.
            default:
                continue;
        }
        // The pending literal must go out before the piece so the output keeps the pattern's
        // order.
        flushLiteral();
        result += piece;
    }
    flushLiteral();
    return result;
}

// The first character of a pattern that is neither a conversion nor a letter: the
// separator the locale writes between date (or time) fields.
std::string separatorOf(std::string_view pattern, std::string fallback) {
    // Each '%' is skipped together with the character after it. Letters and blanks are passed
    // over, so "%d.%m.%Y" yields "." while "%d %B %Y" yields the fallback.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%') {
            ++i;
            continue;
        }
        const char c = pattern[i];
        if (c != ' ' && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::string(1, c);
    }
    return fallback;
}

// The time pattern without its seconds field and the separator before it.
std::string withoutSeconds(const std::string& longTime, const std::string& separator) {
    // Only the first "ss" is removed, together with the separator directly before it when one is
    // there. For example, "hh:nn:ss AMPM" with ":" becomes "hh:nn AMPM", and a pattern without
    // "ss" comes back unchanged.
    std::string shortTime = longTime;
    const size_t seconds = shortTime.find("ss");
    if (seconds == std::string::npos) return shortTime;
    size_t start = seconds;
    if (start >= separator.size() &&
        shortTime.compare(start - separator.size(), separator.size(), separator) == 0) {
        start -= separator.size();
    }
    shortTime.erase(start, seconds + 2 - start);
    return shortTime;
}

// Chooses one of three fixed long patterns from the order of the first d, m and y; npos for a
// missing letter compares as the largest position. For example, "dd/mm/yyyy" has d before m and
// gives "dddd d mmmm yyyy".
std::string longDateFor(const std::string& shortDate) {
    const size_t day = shortDate.find('d');
    const size_t month = shortDate.find('m');
    const size_t year = shortDate.find('y');
    if (year < day && year < month) return "yyyy mmmm d, dddd";
    if (day < month) return "dddd d mmmm yyyy";
    return "dddd, mmmm d, yyyy";
}

// Owns the locale_t from newlocale and frees it once on destruction; copying is deleted to keep it
// that way. The handle is null when the locale cannot be created, and callers check for this
// before calling text.
struct LocaleHandle {
    explicit LocaleHandle(const std::string& name) : handle(newlocale(LC_ALL_MASK, name.c_str(), nullptr)) {}
    ~LocaleHandle() {
        if (handle != nullptr) freelocale(handle);
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    std::string text(nl_item item) const { return nl_langinfo_l(item, handle); }
    locale_t handle;
};

// The locale the user's environment names, as the C library resolves it for dates.
std::string environmentLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "C";
}

bool isPlainCLocale(const std::string& name) {
    // A "C." prefix also matches names such as "C.UTF-8".
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

}  // namespace

FormatSettings FormatSettings::FromLocale(const std::string& localeName) {
    FormatSettings settings;
    const std::string name = localeName.empty() ? environmentLocaleName() : localeName;
    if (isPlainCLocale(name)) return settings;
    const LocaleHandle locale(name);
    if (locale.handle == nullptr) return settings;

    const std::string radix = locale.text(RADIXCHAR);
    // An empty radix keeps "."; the thousands separator is taken as given, so it may become empty.
    if (!radix.empty()) settings.DecimalSeparator = radix;
    settings.ThousandSeparator = locale.text(THOUSEP);

    const std::string dateFormat = locale.text(D_FMT);
    const std::string timeFormat = locale.text(T_FMT);
    settings.DateSeparator = separatorOf(dateFormat, "/");
    settings.TimeSeparator = separatorOf(timeFormat, ":");
    // Our patterns write '/' and ':' for the separators, so the locale's own
    // separator characters are folded back into them.
    settings.ShortDateFormat = fromStrftime(dateFormat);
    // Example: "%d.%m.%Y" translates to "dd.mm.yyyy", the separator is ".", and the result is
    // "dd/mm/yyyy".
    for (char& c : settings.ShortDateFormat) {
        if (std::string(1, c) == settings.DateSeparator) c = '/';
    }
    settings.LongTimeFormat = fromStrftime(timeFormat);
    for (char& c : settings.LongTimeFormat) {
        if (std::string(1, c) == settings.TimeSeparator) c = ':';
    }
    // ":" is passed because LongTimeFormat has already had the locale's separator folded into ":".
    settings.ShortTimeFormat = withoutSeconds(settings.LongTimeFormat, ":");
    settings.LongDateFormat = longDateFor(settings.ShortDateFormat);
    settings.TimeAMString = locale.text(AM_STR);
    settings.TimePMString = locale.text(PM_STR);
    // Index 0 holds ABMON_1 and MON_1, the first month. The day loop starts at ABDAY_1 and DAY_1,
    // which are Sunday, matching the Sunday-first arrays.
    for (int i = 0; i < 12; ++i) {
        settings.ShortMonthNames[i] = locale.text(static_cast<nl_item>(ABMON_1 + i));
        settings.LongMonthNames[i] = locale.text(static_cast<nl_item>(MON_1 + i));
    }
    for (int i = 0; i < 7; ++i) {
        settings.ShortDayNames[i] = locale.text(static_cast<nl_item>(ABDAY_1 + i));
        settings.LongDayNames[i] = locale.text(static_cast<nl_item>(DAY_1 + i));
    }
    return settings;
}

namespace {

std::once_flag defaultsRead;
// Null until readDefaultsOnce runs; after that it is never reset, so the dereferences below are
// valid.
std::unique_ptr<FormatSettings> defaults;

void readDefaultsOnce() {
    std::call_once(defaultsRead,
                   [] { defaults = std::make_unique<FormatSettings>(FormatSettings::FromLocale()); });
}

}  // namespace

// Returns a reference to the shared object, so a later SetDefaultFormatSettings changes what
// earlier callers see through it.
const FormatSettings& DefaultFormatSettings() {
    readDefaultsOnce();
    return *defaults;
}

void SetDefaultFormatSettings(const FormatSettings& settings) {
    readDefaultsOnce();
    *defaults = settings;
}

}  // namespace tw
