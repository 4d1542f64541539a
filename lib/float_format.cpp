/*
 * Formats a double by a pattern whose sections are split at unquoted ';'. The section is chosen by
 * the value's sign or zero, its placeholders are counted, and the digits are produced from an
 * exact fixed-point text with half-away rounding. A second walk over the section puts the digits,
 * separators and literal text in place. A minus sign is added only when the first section serves a
 * negative value.
 */
#include "lib/float_format.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tw {
namespace {

std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    // A ';' inside quotes does not split, and an unclosed quote runs to the end, so nothing after
    // it splits.
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece is always added, so there is at least one section; "0;" gives two, the second
    // empty.
    sections.push_back(pattern.substr(start));
    return sections;
}

// What a section asks for: placeholders before and after the decimal point.
struct SectionShape {
    int integerPlaceholders = 0;
    int requiredIntegerDigits = 0;  // from the first '0' before the point
    int decimals = 0;               // placeholders after the point
    int requiredDecimals = 0;       // up to the last '0' after the point
    bool grouping = false;
};

// "#,##0.0#" gives 4 integer placeholders, 1 required integer digit, 2 decimals, 1 required
// decimal and grouping.
SectionShape shapeOf(std::string_view section) {
    SectionShape shape;
    bool afterPoint = false;
    bool seenZero = false;
    char quote = 0;
    for (char c : section) {
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            shape.grouping = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++shape.decimals;
                if (c == '0') shape.requiredDecimals = shape.decimals;
            } else {
                ++shape.integerPlaceholders;
                seenZero = seenZero || c == '0';
                // Every placeholder from the first '0' on counts as required, so "0#" needs two
                // digits.
                if (seenZero) ++shape.requiredIntegerDigits;
            }
        }
    }
    return shape;
}

// The absolute value as integer and decimal digits, rounded half away from zero
// to `decimals` places.
void digitsOf(double value, int decimals, std::string& integerDigits, std::string& decimalDigits) {
    // Enough exact digits that the one behind the cut decides the rounding.
    char buffer[512];
    // Fixed-point text of a double is exact, so 25 extra digits show its true value: 2.675 is
    // stored as 2.67499999…, so two places give 2.67.
    const int precision = decimals + 25;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, precision);
    std::string text(buffer, result.ptr);
    const size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<size_t>(decimals));
    // Only the digit right after the cut decides; since the value is absolute, rounding up is away
    // from zero.
    const bool roundUp = text[point + 1 + static_cast<size_t>(decimals)] >= '5';
    if (roundUp) {
        size_t i = digits.size();
        // The carry runs left through nines; all nines gain a leading 1. For example, 9.96 at one
        // place gives "99", then "100", which is integer "10" and decimal "0".
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    integerDigits = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    decimalDigits = digits.substr(digits.size() - static_cast<size_t>(decimals));
    // Leading zeros are dropped, so a zero integer part is empty and '#' placeholders print
    // nothing.
    const size_t firstNonZero = integerDigits.find_first_not_of('0');
    integerDigits = firstNonZero == std::string::npos ? std::string() : integerDigits.substr(firstNonZero);
}

std::string writeSection(std::string_view section, double value, const FormatSettings& settings) {
    const SectionShape shape = shapeOf(section);
    std::string integerDigits;
    std::string decimalDigits;
    digitsOf(value, shape.decimals, integerDigits, decimalDigits);
    // With "0.0##", 1.5 gives decimals "500", trimmed to "5".
    while (static_cast<int>(decimalDigits.size()) > shape.requiredDecimals && decimalDigits.back() == '0') {
        decimalDigits.pop_back();
    }
    while (static_cast<int>(integerDigits.size()) < shape.requiredIntegerDigits)
        integerDigits.insert(0, "0");

    // Integer digits are right-aligned to the placeholders; the surplus goes at the
    // first one. Grouping counts over the whole digit string.
    std::vector<std::string> integerPieces(static_cast<size_t>(shape.integerPlaceholders));
    const size_t digitCount = integerDigits.size();
    for (size_t i = 0; i < digitCount && !integerPieces.empty(); ++i) {
        const size_t fromRight = digitCount - 1 - i;
        // Digits are right-aligned; surplus digits pile into slot 0. For 12345 with "#0", slot 0
        // gets "1234" and slot 1 gets "5".
        const size_t slot = fromRight < integerPieces.size() ? integerPieces.size() - 1 - fromRight : 0;
        // A separator goes before each digit with a multiple of three digits after it: 1234567
        // becomes "1,234,567".
        if (shape.grouping && i > 0 && (digitCount - i) % 3 == 0)
            integerPieces[slot] += settings.ThousandSeparator;
        integerPieces[slot].push_back(integerDigits[i]);
    }

    std::string out;
    size_t integerSlot = 0;
    size_t decimalSlot = 0;
    bool afterPoint = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"' || c == '\'') {
            const size_t close = section.find(c, i + 1);
            const size_t end = close == std::string_view::npos ? section.size() : close;
            // The literal is copied without its quotes; an unclosed one runs to the end of the
            // section.
            out.append(section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                if (decimalSlot < decimalDigits.size()) out.push_back(decimalDigits[decimalSlot]);
                ++decimalSlot;
            } else {
                out += integerPieces[integerSlot++];
            }
        } else if (c == '.') {
            // A pattern without integer placeholders still shows the integer part.
            if (!afterPoint && integerPieces.empty()) out += integerDigits;
            // The separator is written only when decimal digits remain, so "0.##" with 3.0 writes
            // "3".
            if (!afterPoint && !decimalDigits.empty()) out += settings.DecimalSeparator;
            afterPoint = true;
        } else if (c != ',' || afterPoint) {
            out.push_back(c);
        }
    }
    return out;
}

std::string generalForm(double value, const FormatSettings& settings) {
    char buffer[64];
    // Fifteen significant digits in general form, which may use an exponent; only the '.' is
    // swapped for the locale separator.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    const size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, settings.DecimalSeparator);
    return text;
}

bool roundsToZero(double value, std::string_view section) {
    std::string integerDigits;
    std::string decimalDigits;
    digitsOf(value, shapeOf(section).decimals, integerDigits, decimalDigits);
    // True when the value shows as zero at the section's decimals: 0.004 with "0.00".
    return integerDigits.empty() && decimalDigits.find_first_not_of('0') == std::string::npos;
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value, const FormatSettings& settings) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (pattern.empty()) return generalForm(value, settings);

    const std::vector<std::string_view> sections = splitSections(pattern);
    std::string_view section = sections[0];
    bool ownNegativeSection = false;
    // Negative zero compares equal to 0.0, so it never takes the negative section or gets a minus
    // sign.
    if (value == 0.0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    } else if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        ownNegativeSection = true;
    }
    // A nonzero value that rounds to zero uses the zero section: -0.001 with "0.00;(0.00);zero"
    // writes "zero".
    if (value != 0.0 && sections.size() >= 3 && !sections[2].empty() && roundsToZero(value, section)) {
        return writeSection(sections[2], 0.0, settings);
    }
    std::string text = writeSection(section, value, settings);
    // The minus is left off a value that shows as zero, so -0.001 with "0.00" writes "0.00", not
    // "-0.00".
    if (value < 0 && !ownNegativeSection && !roundsToZero(value, section)) text.insert(0, "-");
    return text;
}

}  // namespace tw
