// Table formats: column tokens, their normal form, the column formats that go with
// them, and fitting a format to the page column.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "lib/float_format.h"
#include "lib/numbers.h"
#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

// Upper bound on table columns, enforced by checkColumnCount from SetTableFormat, SetColumnCount
// and GetColumnFormat; 255 itself is accepted.
constexpr int kMaxColumns = 255;
// The index of a character here is the alignment code kept in ColumnSpec::alignment and written
// back out by NormalizeTableFormat and FitTableFormat, so reordering this array changes what every
// stored code means.
constexpr char kAlignmentChars[] = {'<', '>', '^', '='};

// Widths in table formats are written and read with a '.' whatever the locale: the
// formats are program text ("<1.5|>2"), not something the user types.
const FormatSettings& widthNumbers() {
    // Built once on first use and shared by every width parse and FormatFloat call in this file.
    static const FormatSettings settings;
    return settings;
}

// Returns the character's index in kAlignmentChars, or -1 when it is no alignment character; for
// example '^' gives 2 and '7' gives -1.
int alignmentOf(char c) {
    const auto* found = std::find(std::begin(kAlignmentChars), std::end(kAlignmentChars), c);
    return found == std::end(kAlignmentChars) ? -1 : static_cast<int>(found - std::begin(kAlignmentChars));
}

// Throws EPagePrinter only when count is above kMaxColumns; the caller's state is untouched
// because every caller checks before storing.
void checkColumnCount(int count) {
    if (count > kMaxColumns) {
        throw EPagePrinter("A table has at most " + std::to_string(kMaxColumns) + " columns, not " +
                           std::to_string(count));
    }
}

}  // namespace

// Keeps empty pieces, so n separators always give n + 1 pieces: "a||b" gives "a", "", "b", a
// trailing separator gives a final empty piece, and empty text gives one empty piece.
std::vector<std::string> SplitTokens(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t pos = text.find(separator); pos != std::string_view::npos;
         pos = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// std::to_chars writes the shortest text that reads back to the same double and ignores the
// locale, so 1.5 gives "1.5" and 2.0 gives "2".
std::string TPrnPrinter::widthText(double width) const {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), width);
    return std::string(text, result.ptr);
}

// Rewrites token in place before parsing: an empty token becomes "<" plus the default width and a
// lone alignment character gets the default width appended, so with DefaultColWidth 1 the tokens
// "" and ">" become "<1" and ">1". Without a leading alignment character, spec.alignment keeps its
// initial value.
TPrnPrinter::ColumnSpec TPrnPrinter::ParseColumnFormat(std::string& token) const {
    if (token.empty()) {
        token = "<" + widthText(DefaultColWidth);
    } else if (token.size() == 1 && alignmentOf(token[0]) >= 0) {
        token += widthText(DefaultColWidth);
    }
    ColumnSpec spec;
    std::string_view number = token;
    const int alignment = alignmentOf(number.front());
    if (alignment >= 0) {
        spec.alignment = static_cast<uint8_t>(alignment);
        number.remove_prefix(1);
    }
    // A percent width is resolved now against the current page column, so the result is an
    // absolute width that no longer follows later column changes; a leading '-' is dropped here,
    // while a plain width such as "-2" keeps its sign.
    if (!number.empty() && number.back() == '%') {
        number.remove_suffix(1);
        if (!number.empty() && number.front() == '-') number.remove_prefix(1);
        // Unparsable percent text counts as 0, giving a zero width rather than the default; for
        // "50%" with a column 2250 pixels wide the share is 0.5, giving 1125 pixels, which is 3.75
        // inches at 300 dpi.
        const double share = StrToFloatOrZero(number, widthNumbers()) / 100.0;
        // Clamping before the cast keeps a huge or infinite percentage from overflowing the int
        // conversion.
        const double pixels = std::clamp(share * (GetColumnRight() - GetColumnLeft()), -1e9, 1e9);
        spec.width = PixelsToUnitsX(static_cast<int>(std::nearbyint(pixels)));
    } else if (!TryStrToFloat(number, spec.width, widthNumbers())) {
        spec.width = DefaultColWidth;
    }
    return spec;
}

std::string TPrnPrinter::NormalizeTableFormat(const std::string& format, bool convert,
                                              TMeasureUnit fromUnit) const {
    // An empty format yields an empty string, which SetTableFormat counts as one column.
    if (format.empty()) return {};
    std::string result;
    // Every token comes out as exactly one alignment character plus a width, so the result is
    // stable: normalizing it again gives the same text.
    for (std::string& token : SplitTokens(format, TokenSeparator)) {
        const ColumnSpec spec = ParseColumnFormat(token);
        // With convert set, widths are scaled from fromUnit into the printer's current unit, so
        // "<1|>2" read as inches becomes "<25.4|>50.8" in millimetres.
        const double width = convert ? spec.width * UnitFactor(fromUnit, measureUnit_) : spec.width;
        if (!result.empty()) result += TokenSeparator;
        result += kAlignmentChars[spec.alignment];
        result += widthText(width);
    }
    return result;
}

int TPrnPrinter::CountSeparators(const std::string& text) const {
    return static_cast<int>(std::count(text.begin(), text.end(), TokenSeparator));
}

// The stored format is always in normal form, so passing it back in skips normalizing, but the
// column count is still reapplied below, which can reset the column formats.
void TPrnPrinter::SetTableFormat(const std::string& format) {
    if (format != tableFormat_) {
        std::string normalized = NormalizeTableFormat(format, false, measureUnit_);
        // Checked before assigning, so a format with too many columns throws and leaves the
        // previous format in place.
        checkColumnCount(CountSeparators(normalized) + 1);
        tableFormat_ = std::move(normalized);
    }
    SetColumnCount(CountSeparators(tableFormat_) + 1);
}

// Zero or negative counts mean one column; surplus formats are dropped, the kept ones are reset
// only when no update is open, and the formats added afterwards start as constructed.
void TPrnPrinter::SetColumnCount(int count) {
    if (count <= 0) count = 1;
    checkColumnCount(count);
    if (static_cast<int>(columnFormats_.size()) > count) columnFormats_.resize(static_cast<size_t>(count));
    if (updateCount_ == 0) ResetColumnFormats();
    growColumnFormats(count);
}

// Appends formats until there are count of them, giving each its zero-based position in Idx.
void TPrnPrinter::growColumnFormats(int count) {
    while (static_cast<int>(columnFormats_.size()) < count) {
        columnFormats_.push_back(std::make_unique<TColumnFormat>(this));
        columnFormats_.back()->Idx = static_cast<int16_t>(columnFormats_.size() - 1);
    }
}

// Takes a 1-based column number and grows the list on demand, so asking for column 5 of a 3-column
// table creates columns 4 and 5; numbers below 1 or above 255 throw.
TColumnFormat& TPrnPrinter::GetColumnFormat(int number) {
    if (number < 1) throw EPagePrinter("There is no column " + std::to_string(number));
    checkColumnCount(number);
    growColumnFormats(number);
    return *columnFormats_[static_cast<size_t>(number) - 1];
}

void TPrnPrinter::ResetColumnFormats() {
    for (auto& format : columnFormats_)
        format->Reset(wordWrap_);
}

void TPrnPrinter::FreeColumnFormats() {
    columnFormats_.clear();
}

// Returns a refitted copy of the format and stores nothing: widths are summed by absolute value,
// the table's right edge is found in pixels from the column's left edge, and the difference to the
// column's right edge is shared out.
std::string TPrnPrinter::FitTableFormat(const std::string& format, bool widen, bool spread) {
    if (format.empty()) return {};
    std::vector<std::string> tokens =
        SplitTokens(NormalizeTableFormat(format, false, measureUnit_), TokenSeparator);
    std::vector<ColumnSpec> specs;
    double total = 0;
    for (std::string& token : tokens) {
        specs.push_back(ParseColumnFormat(token));
        total += std::fabs(specs.back().width);
    }
    const int tableRight = GetColumnLeft() + UnitsToPixelsX(total);
    const int columnRight = GetColumnRight();
    // A table that overflows the column is always shrunk; a narrower one is widened only on
    // request.
    if (columnRight < tableRight || (widen && columnRight > tableRight)) {
        const double change =
            (columnRight < tableRight ? -1 : 1) * PixelsToUnitsX(std::abs(columnRight - tableRight));
        // Each token keeps its alignment and grid sign; its width takes a share of
        // the change in proportion to it, or the last column takes all of it.
        const auto rewrite = [&](size_t i, double width) {
            const ColumnSpec& spec = specs[i];
            tokens[i] = std::string(1, kAlignmentChars[spec.alignment]) + (spec.width < 0 ? "-" : "") +
                        FormatFloat("0.##", width, widthNumbers());
        };
        // Example at 300 dpi with the column from 0 to 2250 pixels: "<1|<4" ends at 1500, so the
        // change is 750 pixels, or +2.5; spreading gives "<1.5|<6", otherwise the last column
        // takes it all, giving "<1|<6.5".
        if (spread) {
            // A total of zero would divide by zero, so then nothing is spread and the format comes
            // back as normalized.
            if (total > 0) {
                for (size_t i = 0; i < tokens.size(); ++i) {
                    const double width = std::fabs(specs[i].width);
                    rewrite(i, width + width * 100 / total * change / 100);
                }
            }
        } else {
            rewrite(tokens.size() - 1, std::fabs(specs.back().width) + change);
        }
    }
    std::string result;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) result += TokenSeparator;
        result += tokens[i];
    }
    return result;
}

}  // namespace tw
