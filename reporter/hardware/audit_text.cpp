/*
 * Turns audit values into the text the hardware document holds. Environment lines are filtered
 * piece by piece around each "=". Attribute values are escaped after their UTF-8 is decoded into
 * code points. Durations are broken down greedily over a unit table, lists are joined with
 * CSV-style quoting, codes are mapped to names, volume flags are packed into bits and Unix seconds
 * become local date-times. The private helpers serve only XmlEscape (byte classing and UTF-8
 * decoding) and DurationInWords (the unit table). Every function works on its arguments alone, so
 * no order of calls matters.
 */
#include "reporter/hardware/audit_text.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "lib/date_text.h"
#include "lib/strings.h"
#include "reporter/core/filter_key_chars.h"

namespace tw::hardware {
namespace {

// True for the bytes 0 to 32 and DEL; bytes from 0x80 up are kept because they may belong to a
// UTF-8 sequence. XmlEscape trims with it, byte by byte.
bool isBlankOrControl(unsigned char c) {
    return c <= ' ' || c == 0x7F;
}

// The code point of the UTF-8 sequence at the start of S and its length; a byte
// that does not begin a well-formed sequence stands for itself.
std::pair<char32_t, size_t> codePointAt(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    // The lead byte's top bits give the length; a stray continuation byte (10xxxxxx) or a byte
    // from 0xF8 up gets 0.
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    // S must not be empty. ASCII, an invalid lead or a sequence cut short by the end of S all fall
    // back to the single lead byte.
    if (length <= 1 || s.size() < length) return {lead, 1};
    // 0x7F >> length keeps the lead's payload bits: 0x1F for 2, 0x0F for 3, 0x07 for 4. For "é"
    // (C3 A9), 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9 = 233.
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        // On a bad continuation byte only the lead is consumed, so the next call starts again at
        // the offending byte.
        if ((byte(i) & 0xC0) != 0x80) return {lead, 1};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, length};
}

struct DurationUnit {
    int64_t seconds;
    std::string_view singular;
    std::string_view plural;
};

// 86400 * 731 / 2 = 31579200 seconds, exact because 86400 is even; a century is 3157920000, which
// needs the 64-bit type. Each entry carries its own separator, and only the seconds end in a
// period.
constexpr int64_t kDay = 86400;
// Largest first; the suite's year is 365.5 days.
constexpr DurationUnit kDurationUnits[] = {
    {100 * (kDay * 731 / 2), " Century, ", " Centuries, "},
    {kDay * 731 / 2, " Year, ", " Years, "},
    {31 * kDay, " Month, ", " Months, "},
    {7 * kDay, " Week, ", " Weeks, "},
    {kDay, " Day, ", " Days, "},
    {3600, " Hour, ", " Hours, "},
    {60, " Minute, ", " Minutes, "},
    {1, " Second.", " Seconds."},
};

}  // namespace

std::string FilterEnvChars(std::string_view s) {
    std::string filtered;
    // Using <= lets the piece after a final "=", and the whole of an empty S, pass through once.
    // "a=b=" yields the pieces "a", "b" and "", filtered one by one with each "=" put back between
    // them.
    for (size_t start = 0; start <= s.size();) {
        // find gives npos for the last piece; min clamps it to the end so substr and the "=" test
        // stay in range.
        const size_t equals = std::min(s.find('=', start), s.size());
        filtered += FilterKeyChars(s.substr(start, equals - start));
        if (equals < s.size()) filtered += '=';
        start = equals + 1;
    }
    return filtered;
}

std::string XmlEscape(std::string_view s) {
    // Trimming runs on raw bytes before decoding, so leading or trailing tabs and line breaks
    // vanish rather than turning into "_".
    while (!s.empty() && isBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlankOrControl(s.back()))
        s.remove_suffix(1);
    std::string escaped;
    escaped.reserve(s.size());
    while (!s.empty()) {
        const auto [code, length] = codePointAt(s);
        s.remove_prefix(length);
        switch (code) {
            case '&':
                escaped += "&amp;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            // Line breaks inside the value are dropped outright, not replaced.
            case '\r':
            case '\n':
                break;
            default:
                // Other control codes such as tab become "_". Code points from 128 on become
                // decimal references, and so does a lone invalid byte decoded as itself: "é" gives
                // "&#233;".
                if (code < 32) {
                    escaped += '_';
                } else if (code >= 128) {
                    escaped += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
                } else {
                    escaped += static_cast<char>(code);
                }
        }
    }
    return escaped;
}

std::string DurationInWords(int64_t seconds) {
    // Negative input is clamped, so it reads as "0 Seconds.".
    if (seconds < 0) seconds = 0;
    std::string words;
    bool started = false;
    for (const DurationUnit& unit : kDurationUnits) {
        const int64_t count = seconds / unit.seconds;
        seconds %= unit.seconds;
        // Once a unit has a non-zero count, every smaller unit is written, zeros included: 3601
        // gives "1 Hour, 0 Minutes, 1 Second.". The seconds unit always starts output, so 0 still
        // gives "0 Seconds.".
        started = started || count > 0 || unit.seconds == 1;
        if (!started) continue;
        words += std::to_string(count);
        words += count == 1 ? unit.singular : unit.plural;
    }
    return words;
}

std::string FlagText(bool value) {
    return value ? "1" : "0";
}

std::string CommaText(std::span<const std::string> items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ',';
        const std::string& item = items[i];
        // An empty item is quoted so it still shows in the list. A byte at or under the blank, a
        // comma or a quote also forces quotes, while bytes from 128 up do not. The items a b and c
        // give "a b",c.
        bool quoted = item.empty();
        for (const char c : item)
            quoted = quoted || static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
        if (!quoted) {
            text += item;
            continue;
        }
        text += '"';
        text += ReplaceAll(item, "\"", "\"\"");
        text += '"';
    }
    return text;
}

std::pair<std::string, std::string> NameAndValue(std::string_view line) {
    return {SplitAtLast(line, 1, "="), SplitAtLast(line, 0, "=")};
}

std::string NamedCode(std::span<const std::string_view> names, int code) {
    // Negative codes, codes past the table and empty table entries all fall to the Unknown form;
    // an empty entry marks a gap in the table.
    if (code >= 0 && static_cast<size_t>(code) < names.size() && !names[code].empty())
        return std::string(names[code]);
    return "Unknown(" + std::to_string(code) + ")";
}

int FileFlagsToInt(std::span<const FileSystemFlag> flags) {
    int sum = 0;
    // Each flag sets bit value+1, so bit 0 is never set: CasePreservedNames gives 2, UnicodeOnDisk
    // 8, both together 10. OR makes a repeated flag count once; the highest flag, VolumeQuotas,
    // gives 4096.
    for (const FileSystemFlag flag : flags)
        sum |= 1 << (static_cast<int>(flag) + 1);
    return sum;
}

std::string DateTimeText(TDateTime value) {
    return FormatDateTime("c", value);
}

std::optional<TDateTime> LocalDateTimeOfUnixTime(int64_t seconds) {
    const time_t when = static_cast<time_t>(seconds);
    tm local{};
    // localtime_r applies the process time zone into a caller-owned tm; a null result means the
    // time could not be broken down.
    if (localtime_r(&when, &local) == nullptr) return std::nullopt;
    // tm counts years from 1900 and months from 0, hence the offsets.
    const std::optional<TDateTime> date =
        TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const std::optional<TDateTime> time = TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    // If either encoder rejects its part, the whole result is empty rather than half a value.
    if (!date || !time) return std::nullopt;
    return ComposeDateTime(*date, *time);
}

}  // namespace tw::hardware
