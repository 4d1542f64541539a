#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/date_time.h"

// The value rules of the settings-bound controls: the fragment each kind of
// control writes for a save, and how it takes its value from a stored document.
// The Qt controls only move values between these rules and their widgets.
namespace tw {

// Check boxes: "-1" checked, "0" not.
std::string CheckedText(bool checked);
// "0" and "false" read unchecked, "true" and any other whole number checked (any
// case); nothing for other text, which leaves the box as it is.
std::optional<bool> CheckedFromText(std::string_view text);

// An optional sign and decimal digits within 32 bits; nothing for anything else.
std::optional<int> DecimalInteger(std::string_view text);

// Radio groups: a whole number becomes the index, limited to -1 .. Count - 1;
// other text keeps Current.
int RadioIndexFromText(std::string_view text, int current, int count);

// Memos write every line followed by CR LF; reading shows the element's lines,
// without an empty line for the final line break, so a save and a read agree.
std::string MemoTextFromValue(std::string_view value);

// Date-time pickers write the value formatted by their pattern. Reading takes a
// text in that pattern (its numeric fields and literal text), else a date by the
// user's short date format; nothing for other text, which keeps the picker's value.
std::string DateTimeValueText(TDateTime value, std::string_view pattern);
std::optional<TDateTime> DateTimeFromText(std::string_view text, std::string_view pattern);

// Check list boxes: one element per item named by its key (its value with blanks
// as underscores; items without a key are left out) holding the check mark,
// wrapped in the element FieldName.
struct CheckListEntry {
    std::string key;
    bool checked = false;
};
std::string CheckListItemKey(std::string_view itemValue);
std::string CheckListFragment(std::string_view fieldName, const std::vector<CheckListEntry>& entries);
// The check mark stored for Key inside the control's own element (as
// ExtractXMLValue gives it); unchecked for a missing member or other text.
bool CheckListItemChecked(std::string_view ownElementXml, std::string_view key);

// String grids: an element FieldName holding <XMLData> (each row wrapped in
// RowTag, each non-empty cell as an element named by its column tag; only when
// there is one column tag per column) and <Cells> (each non-empty cell with its
// row and column).
struct StringGridContent {
    std::string fieldName;
    std::string rowTag;
    std::vector<std::string> columnTags;
    int columnCount = 0;
    std::vector<std::vector<std::string>> rows;  // cell texts, row by row
};
std::string StringGridFragment(const StringGridContent& grid);

// Break sets: the cycle length, rest duration and warning period, one element each,
// not wrapped.
struct BreakSetValues {
    int cycle = 0;
    int rest = 0;
    int warning = 0;
};
struct BreakSetFieldNames {
    std::string cycle;
    std::string rest;
    std::string warning;
};
std::string BreakSetFragment(const BreakSetFieldNames& names, const BreakSetValues& values);

}  // namespace tw
