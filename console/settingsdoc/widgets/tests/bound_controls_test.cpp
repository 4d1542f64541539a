/*
 * Tests each bound control's reading and writing of its own element. A control is handed a whole
 * document through SetAsXML, and the test checks what it then shows and the fragment GetAsXML
 * writes back. The cases cover boolean spellings, falling back to the object name, escaping, line
 * endings, clamping to limits, value columns in lists, nested members, dates, and a grid that only
 * writes.
 */
#include "console/settingsdoc/widgets/bound_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "lib/date_text.h"

namespace tw {
namespace {

// A document holding Value in the element Name (or no such element for nullptr).
std::string documentWith(const char* name, const char* value) {
    // An unrelated sibling comes first, so a control has to look up its own name rather than take
    // the first child.
    std::string text = "<Root><Other>x</Other>";
    if (name != nullptr) text += std::string("<") + name + ">" + value + "</" + name + ">";
    return text + "</Root>";
}

// Each case gives the stored text, the state before reading and the expected state after. true, -1
// and 2 check the box; FALSE and 0 uncheck it; an unrecognised value or a missing element leaves
// the state as it was.
TEST(TOrvCheckBox, ReadsBothSpellingsAndWritesMinusOneOrZero) {
    const struct {
        const char* stored;
        bool before;
        bool after;
    } cases[] = {
        {"true", false, true}, {"-1", false, true},   {"2", false, true},      {"FALSE", true, false},
        {"0", true, false},    {"maybe", true, true}, {"maybe", false, false}, {nullptr, true, true},
    };
    // A fresh box per case keeps one case's state from reaching the next. For "maybe", both true
    // and false survive the read unchanged.
    for (const auto& c : cases) {
        TOrvCheckBox box;
        box.setObjectName("ChkVisualRem");
        box.SetFieldName("UseMPVisual");
        box.setChecked(c.before);
        box.SetAsXML(documentWith(c.stored != nullptr ? "UseMPVisual" : nullptr, c.stored ? c.stored : ""));
        EXPECT_EQ(box.isChecked(), c.after) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(box.GetAsXML(), c.after ? "<UseMPVisual>-1</UseMPVisual>" : "<UseMPVisual>0</UseMPVisual>");
    }
}

// The element is found regardless of case: <wrist> matches the object name Wrist. The fragment is
// written with the object name's own spelling.
TEST(TOrvBoundControl, FallsBackToTheObjectName) {
    TOrvEdit edit;
    edit.setObjectName("Wrist");
    edit.SetAsXML("<Root><wrist>kept</wrist></Root>");
    EXPECT_EQ(edit.text(), "kept");
    EXPECT_EQ(edit.GetAsXML(), "<Wrist>kept</Wrist>");
    // A field name that is missing from the document falls back to the object name.
    edit.SetFieldName("Absent");
    edit.SetAsXML("<Root><Wrist>again</Wrist></Root>");
    EXPECT_EQ(edit.text(), "again");
}

// Entities are decoded on reading and encoded again on writing. A missing element empties the
// edit, whereas the check box keeps its state.
TEST(TOrvEdit, EscapesItsTextAndEmptiesWhenTheElementIsMissing) {
    TOrvEdit edit;
    edit.SetFieldName("Note");
    edit.SetAsXML("<Root><Note>Tom &amp; Jerry &lt;1&gt;</Note></Root>");
    EXPECT_EQ(edit.text(), "Tom & Jerry <1>");
    EXPECT_EQ(edit.GetAsXML(), "<Note>Tom &amp; Jerry &lt;1&gt;</Note>");
    edit.SetAsXML(documentWith(nullptr, ""));
    EXPECT_EQ(edit.text(), "");
}

// Every line, the last included, is written ending in CRLF. On reading, the final break is
// dropped, so the text equals what was set and a second write gives the same fragment.
TEST(TOrvMemo, KeepsItsLinesThroughASaveAndARead) {
    TOrvMemo memo;
    memo.SetFieldName("Notes");
    memo.setPlainText("first\nsecond");
    const std::string fragment = memo.GetAsXML();
    EXPECT_EQ(fragment, "<Notes>first\r\nsecond\r\n</Notes>");
    memo.clear();
    memo.SetAsXML("<Root>" + fragment + "</Root>");
    EXPECT_EQ(memo.toPlainText(), "first\nsecond");
    EXPECT_EQ(memo.GetAsXML(), fragment);
}

// With two items, an index past the last goes to the last (5 → 1). Negative indexes become -1,
// meaning no selection. A non-number or a missing element keeps the current index.
TEST(TOrvRadioGroup, LimitsTheStoredIndexToItsItems) {
    const struct {
        const char* stored;
        int before;
        int after;
    } cases[] = {{"1", 0, 1}, {"0", 1, 0}, {"5", 0, 1}, {"-7", 0, -1}, {"x", 1, 1}, {nullptr, 0, 0}};
    for (const auto& c : cases) {
        TOrvRadioGroup group;
        group.SetFieldName("EBCloseOnCycleEnd");
        group.SetItems({"Close the form only once a break has been taken",
                        "Close the form at the end of the cycle even if break not taken"});
        group.SetItemIndex(c.before);
        group.SetAsXML(documentWith(c.stored ? "EBCloseOnCycleEnd" : nullptr, c.stored ? c.stored : ""));
        EXPECT_EQ(group.ItemIndex(), c.after) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(group.GetAsXML(), "<EBCloseOnCycleEnd>" + std::to_string(c.after) + "</EBCloseOnCycleEnd>");
    }
}

// 15 is cut to the maximum 10. "ten" is not a number, so 10 stays.
TEST(TOrvSpinEdit, AppliesItsLimitsAndKeepsItsValueForOtherText) {
    TOrvSpinEdit spin;
    spin.SetFieldName("Count");
    spin.setRange(0, 10);
    spin.SetAsXML(documentWith("Count", "15"));
    EXPECT_EQ(spin.value(), 10);
    spin.SetAsXML(documentWith("Count", "ten"));
    EXPECT_EQ(spin.value(), 10);
    spin.SetAsXML(documentWith("Count", "3"));
    EXPECT_EQ(spin.GetAsXML(), "<Count>3</Count>");
}

// Items hold display|value, and column 2 is the one matched, so "2" picks Normal at index 1. A
// value no item has clears the selection and writes an empty element.
TEST(TOrvComboBox, SelectsByTheValueColumnAndWritesItsValue) {
    TOrvComboBox sound;
    sound.SetFieldName("MPReminderSound");
    for (const char* item : {"Soft|1", "Normal|2", "Loud|3"})
        sound.addItem(item);
    sound.SetMultiColumn(true);
    sound.SetMultiValueColumn(2);
    sound.SetAsXML(documentWith("MPReminderSound", "2"));
    EXPECT_EQ(sound.currentIndex(), 1);
    EXPECT_EQ(sound.GetAsXML(), "<MPReminderSound>2</MPReminderSound>");
    sound.SetAsXML(documentWith("MPReminderSound", "4"));  // no such item
    EXPECT_EQ(sound.currentIndex(), -1);
    EXPECT_EQ(sound.GetAsXML(), "<MPReminderSound></MPReminderSound>");

    TOrvComboBox quotes;  // one column: the whole item text
    quotes.SetFieldName("MPQuotesFile");
    for (const char* item : {"Wisdom", "My Quotes", "Wisdom"})
        quotes.addItem(item);
    // Matching ignores case and takes the first of two equal items, index 0. The item's own
    // spelling is written back.
    quotes.SetAsXML(documentWith("MPQuotesFile", "wisdom"));
    EXPECT_EQ(quotes.currentIndex(), 0);
    EXPECT_EQ(quotes.GetAsXML(), "<MPQuotesFile>Wisdom</MPQuotesFile>");
}

// Each item becomes a child element named after its value column, with the space turned into an
// underscore ("Neck roll" → Neck_roll). The item with an empty value column writes no member.
// Wrist stays unchecked after "odd". With IgnoreXML set, nothing is written.
TEST(TOrvCheckListBox, WritesOneMemberPerItemInsideItsElement) {
    TOrvCheckListBox list;
    list.SetFieldName("Exercises");
    for (const char* item : {"Neck roll|Neck roll", "*Arms|", "Wrist|Wrist"})
        list.addItem(item);
    list.SetMultiColumn(true);
    list.SetMultiValueColumn(2);
    list.SetAsXML("<Root><Exercises><Neck_roll>true</Neck_roll><Wrist>odd</Wrist></Exercises></Root>");
    EXPECT_TRUE(list.Checked(0));
    EXPECT_FALSE(list.Checked(2));
    EXPECT_EQ(list.GetAsXML(), "<Exercises><Neck_roll>-1</Neck_roll><Wrist>0</Wrist></Exercises>");
    list.SetIgnoreXML(true);
    EXPECT_EQ(list.GetAsXML(), "");
}

// Dates are written as year, month, day, then the time. Reading its own fragment after a reset to
// 0 restores the value, and unparsable text keeps it.
TEST(TOrvDateTimePicker, ReadsBackItsOwnFragment) {
    TOrvDateTimePicker picker;
    picker.SetFieldName("Since");
    const TDateTime value = *TryEncodeDate(2024, 3, 5) + *TryEncodeTime(14, 7, 9, 0);
    picker.SetDateTime(value);
    const std::string fragment = picker.GetAsXML();
    EXPECT_EQ(fragment, "<Since>20240305 14:07:09</Since>");
    picker.SetDateTime(0);
    picker.SetAsXML("<Root>" + fragment + "</Root>");
    EXPECT_EQ(picker.GetAsXML(), fragment);
    picker.SetAsXML(documentWith("Since", "not a date"));
    EXPECT_EQ(picker.GetAsXML(), fragment);
}

// SetAsXML changes nothing here; the cells set beforehand remain. Each row writes only its filled
// cells, under the tag of that cell's column, and the Cells list repeats every filled cell with
// its row and column.
TEST(TOrvStringGrid, WritesItsCellsAndIgnoresAssignedDocuments) {
    TOrvStringGrid grid(2, 2);
    grid.SetFieldName("Table");
    grid.SetRowTag("Row");
    grid.ColumnTags() = {"Name", "Value"};
    grid.setItem(0, 0, new QTableWidgetItem("a"));
    grid.setItem(1, 1, new QTableWidgetItem("b<"));
    grid.SetAsXML("<Root><Table>anything</Table></Root>");
    EXPECT_EQ(
        grid.GetAsXML(),
        "<Table><XMLData><Row><Name>a</Name></Row><Row><Value>b&lt;</Value></Row></XMLData>"
        "<Cells><Cell Row=\"0\" Col=\"0\">a</Cell><Cell Row=\"1\" Col=\"1\">b&lt;</Cell></Cells></Table>");
}

}  // namespace
}  // namespace tw
