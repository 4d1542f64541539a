/*
 * Turns control values into the texts a settings document stores, and reads them back. Check boxes
 * and radio groups read numbers through DecimalInteger. Date pickers read their own pattern with
 * PatternReader before falling back to TryStrToDateTime. Check lists, string grids and break sets
 * build their fragments with the XmlElementText and XmlElementMarkup helpers.
 */
#include "console/settingsdoc/bound_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <pugixml.hpp>

#include "console/settingsdoc/xml_value.h"
#include "lib/date_text.h"
#include "lib/numbers.h"
#include "lib/strings.h"
#include "lib/xml_text.h"

namespace tw {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a text laid out by a FormatDateTime pattern made of numeric fields (y, m,
// d, h, n, s, z runs) and literal text; names, am/pm and the packed formats are not
// read back.
class PatternReader {
  public:
    PatternReader(std::string_view pattern, std::string_view text) : pattern_(pattern), text_(text) {}

    // Walks pattern and text together: for dd/mm/yyyy hh:mm and 05/03/2024 14:07, with '/' and ':'
    // as the separators, it reads day 5, month 3, year 2024, hour 14 and minute 7.
    std::optional<TDateTime> read() {
        bool afterHour = false;
        while (p_ < pattern_.size()) {
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern_[p_])));
            // A quoted run must appear in the text as written; an unclosed quote fails the read.
            if (letter == '"' || letter == '\'') {
                if (!literal(pattern_[p_])) return std::nullopt;
                continue;
            }
            if (std::string_view("ymdhnsz").find(letter) == std::string_view::npos) {
                // Other letters, such as an am/pm marker, can't be read back, so the read fails.
                if (std::isalpha(static_cast<unsigned char>(letter))) return std::nullopt;
                if (!expect(separator(pattern_[p_]))) return std::nullopt;
                ++p_;
                continue;
            }
            size_t count = 0;
            while (p_ < pattern_.size() && std::tolower(static_cast<unsigned char>(pattern_[p_])) == letter) {
                ++p_;
                ++count;
            }
            if ((letter == 'm' || letter == 'd') && count > 2) return std::nullopt;  // names
            // An m run after an h run, even across a separator, means minutes, as in hh:mm.
            int* field = fieldFor(letter == 'm' && afterHour ? 'n' : letter);
            if (!number(count, letter, *field)) return std::nullopt;
            // Short years count from 2000: yy with 24 gives 2024.
            if (letter == 'y' && count <= 2) year_ += 2000;
            afterHour = letter == 'h';
        }
        if (t_ != text_.size()) return std::nullopt;
        // Fields the pattern lacks keep their starting values; a date or time that TryEncodeDate
        // or TryEncodeTime rejects fails the read.
        const std::optional<TDateTime> date = TryEncodeDate(year_, month_, day_);
        const std::optional<TDateTime> time = TryEncodeTime(hour_, minute_, second_, millisecond_);
        if (!date || !time) return std::nullopt;
        return ComposeDateTime(*date, *time);
    }

  private:
    // '/' and ':' in the pattern stand for the default date and time separators, so the text must
    // hold those.
    std::string separator(char c) const {
        const FormatSettings& settings = DefaultFormatSettings();
        if (c == '/') return settings.DateSeparator;
        if (c == ':') return settings.TimeSeparator;
        return std::string(1, c);
    }
    bool expect(std::string_view literalText) {
        if (text_.substr(t_, literalText.size()) != literalText) return false;
        t_ += literalText.size();
        return true;
    }
    bool literal(char quote) {
        const size_t end = pattern_.find(quote, p_ + 1);
        if (end == std::string_view::npos) return false;
        const bool matched = expect(pattern_.substr(p_ + 1, end - p_ - 1));
        p_ = end + 1;
        return matched;
    }
    int* fieldFor(char letter) {
        switch (letter) {
            case 'y':
                return &year_;
            case 'm':
                return &month_;
            case 'd':
                return &day_;
            case 'h':
                return &hour_;
            case 'n':
                return &minute_;
            case 's':
                return &second_;
            default:
                return &millisecond_;
        }
    }
    // A run of Count letters reads that many digits; a single letter one or two
    // (three for milliseconds).
    bool number(size_t count, char letter, int& value) {
        // yyyy takes exactly four digits, d one or two, z one to three, and zz or zzz exactly
        // three; only a single letter may stop early at a non-digit.
        size_t width = count;
        if (count == 1) width = letter == 'z' ? 3 : 2;
        if (letter == 'z' && count > 1) width = 3;
        size_t end = t_;
        while (end < text_.size() && end - t_ < width && isDigit(text_[end]))
            ++end;
        if (end == t_ || (count > 1 && end - t_ != width)) return false;
        std::from_chars(text_.data() + t_, text_.data() + end, value);
        t_ = end;
        return true;
    }

    std::string_view pattern_;
    std::string_view text_;
    size_t p_ = 0;
    size_t t_ = 0;
    int year_ = 1899, month_ = 12, day_ = 30;
    int hour_ = 0, minute_ = 0, second_ = 0, millisecond_ = 0;
};

}  // namespace

std::string CheckedText(bool checked) {
    return checked ? "-1" : "0";
}

std::optional<bool> CheckedFromText(std::string_view text) {
    if (SameText(text, "false")) return false;
    if (SameText(text, "true")) return true;
    const std::optional<int> number = DecimalInteger(text);
    if (!number) return std::nullopt;
    return *number != 0;
}

std::optional<int> DecimalInteger(std::string_view text) {
    // std::from_chars refuses a plus sign, so it is dropped here; a minus is left to from_chars,
    // and +- is refused.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything after the digits, such as 12a or a trailing blank, fails, as does a number outside
    // int's range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int RadioIndexFromText(std::string_view text, int current, int count) {
    const std::optional<int> index = DecimalInteger(text);
    if (!index) return current;
    // With three buttons, 7 gives 2 and -4 gives -1; with none, every number gives -1.
    return std::clamp(*index, -1, std::max(count - 1, -1));
}

std::string MemoTextFromValue(std::string_view value) {
    // CR LF and lone CR become LF, then one final LF goes: a CR LF b CR LF reads as a and b on two
    // lines.
    std::string text = ReplaceAll(ReplaceAll(value, "\r\n", "\n"), "\r", "\n");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string DateTimeValueText(TDateTime value, std::string_view pattern) {
    return FormatDateTime(pattern, value);
}

std::optional<TDateTime> DateTimeFromText(std::string_view text, std::string_view pattern) {
    if (const std::optional<TDateTime> value = PatternReader(pattern, text).read()) return value;
    return TryStrToDateTime(text);
}

std::string CheckListItemKey(std::string_view itemValue) {
    return ReplaceChar(itemValue, ' ', '_');
}

std::string CheckListFragment(std::string_view fieldName, const std::vector<CheckListEntry>& entries) {
    std::string members;
    for (const CheckListEntry& entry : entries) {
        if (!entry.key.empty()) members += XmlElementText(entry.key, CheckedText(entry.checked));
    }
    return XmlElementMarkup(fieldName, members);
}

bool CheckListItemChecked(std::string_view ownElementXml, std::string_view key) {
    return CheckedFromText(ExtractMemberValue(ownElementXml, key)).value_or(false);
}

std::string StringGridFragment(const StringGridContent& grid) {
    // Row elements are written only with exactly one tag per column; otherwise XMLData stays empty
    // and Cells alone holds the content.
    const bool tagged = grid.columnTags.size() == static_cast<size_t>(grid.columnCount);
    std::string data;
    std::string cells;
    for (size_t row = 0; row < grid.rows.size(); ++row) {
        std::string rowData;
        for (size_t column = 0; column < grid.rows[row].size(); ++column) {
            const std::string& cell = grid.rows[row][column];
            if (cell.empty()) continue;
            // A column with an empty tag gets no element in its row, though its cell still goes
            // into Cells.
            if (tagged && column < grid.columnTags.size() && !grid.columnTags[column].empty())
                rowData += XmlElementText(grid.columnTags[column], cell);
            // Row and Col are zero-based, e.g. Row="1" Col="0" for the second row's first cell.
            cells += "<Cell Row=\"" + IntToText(static_cast<int64_t>(row)) + "\" Col=\"" +
                     IntToText(static_cast<int64_t>(column)) + "\">" + EscapeXmlText(cell) + "</Cell>";
        }
        // Each row gets its row element, even with no non-empty cells, so XMLData keeps the grid's
        // row order and count.
        if (tagged) data += XmlElementMarkup(grid.rowTag, rowData);
    }
    return XmlElementMarkup(grid.fieldName,
                            XmlElementMarkup("XMLData", data) + XmlElementMarkup("Cells", cells));
}

std::string BreakSetFragment(const BreakSetFieldNames& names, const BreakSetValues& values) {
    // The order is cycle, rest, warning, each value in decimal.
    return XmlElementText(names.cycle, IntToText(values.cycle)) +
           XmlElementText(names.rest, IntToText(values.rest)) +
           XmlElementText(names.warning, IntToText(values.warning));
}

}  // namespace tw
