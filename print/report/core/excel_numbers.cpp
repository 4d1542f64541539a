/*
 * Decides whether a cell text reads as a number and, if it does, gives its value and a sheet
 * number format that shows it as printed. Texts are split into pieces using FormatSettings'
 * separators, each of which may be several bytes long. An optional "$" prefix, a minus and a "%"
 * suffix are allowed. Thousand separators are removed only when they group digits in threes. The
 * format keeps the text's shape, with every digit turned into "0" and the separators written as
 * "," and ".".
 */
#include "print/report/core/excel_numbers.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace tw {
namespace {

// The pieces of a number text: a thousand or decimal separator counts as one
// piece whatever its length in bytes, every other byte as one.
enum class Piece { Digit, Minus, Thousand, Decimal, Other };

std::vector<Piece> piecesOf(std::string_view text, const FormatSettings& settings) {
    std::vector<Piece> pieces;
    const std::string_view thousand = settings.ThousandSeparator;
    const std::string_view decimal = settings.DecimalSeparator;
    for (size_t pos = 0; pos < text.size();) {
        // The decimal separator is tested first, so when both separators are the same text, that
        // text counts as decimal.
        if (!decimal.empty() && text.substr(pos).starts_with(decimal)) {
            pieces.push_back(Piece::Decimal);
            pos += decimal.size();
        } else if (!thousand.empty() && text.substr(pos).starts_with(thousand)) {
            pieces.push_back(Piece::Thousand);
            pos += thousand.size();
        } else {
            const char c = text[pos++];
            pieces.push_back(std::isdigit(static_cast<unsigned char>(c)) ? Piece::Digit
                             : c == '-'                                  ? Piece::Minus
                                                                         : Piece::Other);
        }
    }
    return pieces;
}

// Digits with an optional leading minus and one optional decimal separator
// followed by digits; thousand separators already gone.
bool isPlainNumber(const std::vector<Piece>& pieces) {
    size_t i = 0;
    if (i < pieces.size() && pieces[i] == Piece::Minus) ++i;
    size_t digits = 0;
    while (i < pieces.size() && pieces[i] == Piece::Digit) {
        ++i;
        ++digits;
    }
    if (digits == 0) return false;
    if (i < pieces.size() && pieces[i] == Piece::Decimal) {
        ++i;
        size_t decimals = 0;
        while (i < pieces.size() && pieces[i] == Piece::Digit) {
            ++i;
            ++decimals;
        }
        if (decimals == 0) return false;
    }
    return i == pieces.size();
}

// The text in the sheet's notation: "." for the decimal separator, "," for the
// thousand separator, digits as they are or turned into "0".
std::string sheetNotation(std::string_view text, const FormatSettings& settings, bool digitsToZero) {
    std::string out;
    const std::string_view thousand = settings.ThousandSeparator;
    const std::string_view decimal = settings.DecimalSeparator;
    for (size_t pos = 0; pos < text.size();) {
        if (!decimal.empty() && text.substr(pos).starts_with(decimal)) {
            out += '.';
            pos += decimal.size();
        } else if (!thousand.empty() && text.substr(pos).starts_with(thousand)) {
            out += ',';
            pos += thousand.size();
        } else {
            const char c = text[pos++];
            out += digitsToZero && std::isdigit(static_cast<unsigned char>(c)) ? '0' : c;
        }
    }
    return out;
}

}  // namespace

std::string StripThousandSeparators(std::string_view text, const FormatSettings& settings) {
    const std::string_view thousand = settings.ThousandSeparator;
    // A text starting with the separator, or any case without a thousand separator set, is
    // returned unchanged.
    if (thousand.empty() || text.starts_with(thousand)) return std::string(text);
    const std::vector<Piece> pieces = piecesOf(text, settings);
    size_t integerEnd = 0;
    while (integerEnd < pieces.size() && pieces[integerEnd] != Piece::Decimal)
        ++integerEnd;
    for (size_t i = integerEnd; i < pieces.size(); ++i) {
        // A thousand separator after the decimal one leaves the text as it is, so isPlainNumber
        // later rejects it.
        if (pieces[i] == Piece::Thousand) return std::string(text);
    }
    // Every fourth piece counting from the decimal point must be a separator or a leading minus.
    // For "1,234,567", pieces 5 and 1 are both ",", so the result is "1234567". For "12,34", piece
    // 1 is a digit and the text is kept, so it is later rejected.
    for (size_t fromRight = 4; fromRight <= integerEnd; fromRight += 4) {
        const Piece piece = pieces[integerEnd - fromRight];
        if (piece != Piece::Thousand && piece != Piece::Minus) return std::string(text);
    }
    std::string stripped;
    for (size_t pos = 0; pos < text.size();) {
        if (text.substr(pos).starts_with(thousand)) {
            pos += thousand.size();
        } else {
            stripped += text[pos++];
        }
    }
    return stripped;
}

std::optional<ExcelNumber> ExcelNumberOf(std::string_view text, const FormatSettings& settings) {
    std::string_view rest = text;
    std::string prefix;
    bool negative = false;
    if (rest.starts_with("-$") || rest.starts_with("$-")) {
        prefix = "$";
        negative = true;
        rest.remove_prefix(2);
    } else if (rest.starts_with("$")) {
        prefix = "$";
        rest.remove_prefix(1);
    }
    const bool percent = rest.ends_with("%");
    if (percent) rest.remove_suffix(1);

    const std::string digits = StripThousandSeparators(rest, settings);
    // A minus both in the "$" prefix and before the digits, as in "-$-5", is refused.
    if (!isPlainNumber(piecesOf(digits, settings)) || (negative && digits.starts_with("-"))) {
        return std::nullopt;
    }
    const std::string number = sheetNotation(digits, settings, false);
    double value = 0;
    // Only the sheet notation reaches from_chars, so a locale's decimal comma is read as a point;
    // a value out of range gives no number.
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    if (negative) value = -value;
    if (percent) value /= 100;

    // The sheet shows a negative value with its minus sign before the format's
    // text, so the format holds none.
    std::string_view shown = rest;
    if (shown.starts_with("-")) shown.remove_prefix(1);
    // For example, "12.5%" with "." as the decimal separator gives 0.125 with format "00.0%", and
    // "-$1,234" gives -1234 with format "$0,000".
    return ExcelNumber{value, prefix + sheetNotation(shown, settings, true) + (percent ? "%" : "")};
}

}  // namespace tw
