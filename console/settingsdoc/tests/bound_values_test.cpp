/*
 * Tests the conversions between settings-document text and control values: boolean and integer
 * parsing, radio index limits, memo line breaks, date-time round trips, and the XML fragments
 * written for check lists, string grids and break sets. Each test feeds literal inputs and
 * compares them with exact expected strings or optionals, so a change in any accepted spelling or
 * in a fragment's layout fails here.
 */
#include "console/settingsdoc/bound_values.h"

#include <gtest/gtest.h>

#include "console/settingsdoc/xml_value.h"
#include "lib/date_text.h"

namespace tw {
namespace {

// Any nonzero integer, including a signed one such as "+3", reads as checked, and true/false match
// in any letter case; the table also pins what is refused: empty text, a leading space, decimals,
// a lone sign, abbreviations and a number beyond the integer range.
TEST(CheckedFromText, ReadsBothBooleanSpellingsAndNumbers) {
    const struct {
        std::string_view text;
        std::optional<bool> checked;
    } cases[] = {
        {"-1", true},   {"0", false},        {"1", true},      {"2", true},   {"true", true},
        {"TRUE", true}, {"false", false},    {"False", false}, {"00", false}, {"+3", true},
        {"", {}},       {"yes", {}},         {" -1", {}},      {"1.5", {}},   {"-", {}},
        {"t", {}},      {"99999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckedFromText(c.text), c.checked) << c.text;
    // Writing uses one fixed spelling, "-1" for checked, so reads accept more forms than writes
    // produce.
    EXPECT_EQ(CheckedText(true), "-1");
    EXPECT_EQ(CheckedText(false), "0");
}

// Only an optional sign followed by decimal digits is taken; 2147483648, one past the 32-bit
// maximum, fails rather than wrapping, as do hex, exponents and surrounding spaces.
TEST(DecimalInteger, TakesOnlyWholeNumbers) {
    EXPECT_EQ(DecimalInteger("15"), 15);
    EXPECT_EQ(DecimalInteger("-2"), -2);
    EXPECT_EQ(DecimalInteger("+2"), 2);
    for (const std::string_view text : {"", "+", "+-2", "2a", " 2", "2 ", "0x10", "2147483648", "1e3"})
        EXPECT_FALSE(DecimalInteger(text)) << text;
}

// Numbers outside the items are clamped: 5 with two items gives 1, the last index, and -7 gives
// -1, no selection. Text that is not a number falls back to the second argument, and with zero
// items any index gives -1.
TEST(RadioIndexFromText, LimitsTheIndexToTheItems) {
    EXPECT_EQ(RadioIndexFromText("1", 0, 2), 1);
    EXPECT_EQ(RadioIndexFromText("5", 0, 2), 1);
    EXPECT_EQ(RadioIndexFromText("-7", 0, 2), -1);
    EXPECT_EQ(RadioIndexFromText("one", 1, 2), 1);
    EXPECT_EQ(RadioIndexFromText("", 0, 2), 0);
    EXPECT_EQ(RadioIndexFromText("3", 0, 0), -1);
}

// CR LF and a lone CR both become LF, and then one trailing break is removed, so "a\nb\n\n" keeps
// one of its two.
TEST(MemoTextFromValue, DropsOnlyTheFinalLineBreak) {
    EXPECT_EQ(MemoTextFromValue("a\r\nb\r\n"), "a\nb");
    EXPECT_EQ(MemoTextFromValue("a\nb\n\n"), "a\nb\n");
    EXPECT_EQ(MemoTextFromValue("a\rb"), "a\nb");
    EXPECT_EQ(MemoTextFromValue(""), "");
}

// The read value is formatted again instead of being compared as a TDateTime, because patterns
// such as "dd/mm/yyyy hh:nn" drop the seconds.
TEST(DateTimeFromText, ReadsItsOwnFormatAndTheShortDate) {
    const TDateTime value = *TryEncodeDate(2024, 3, 5) + *TryEncodeTime(14, 7, 9, 0);
    for (const std::string_view pattern :
         {"yyyymmdd hh:mm:ss", "dd/mm/yyyy hh:nn", "yyyy-m-d\"T\"h.n.s", "yymmdd"}) {
        const std::string text = DateTimeValueText(value, pattern);
        const std::optional<TDateTime> read = DateTimeFromText(text, pattern);
        ASSERT_TRUE(read) << pattern << ": " << text;
        EXPECT_EQ(FormatDateTime(pattern, *read), text) << pattern;
    }
    EXPECT_EQ(DateTimeValueText(value, "yyyymmdd hh:mm:ss"), "20240305 14:07:09");
    // Text that does not fit the pattern falls back to the general date parse, so "3/5/2024" gives
    // exactly what TryStrToDateTime gives.
    EXPECT_EQ(DateTimeFromText("3/5/2024", "yyyymmdd hh:mm:ss"), TryStrToDateTime("3/5/2024"));
    for (const std::string_view text : {"", "20241305 14:07:09", "2024030 14:07:09", "tomorrow"})
        EXPECT_FALSE(DateTimeFromText(text, "yyyymmdd hh:mm:ss")) << text;
}

// Keys turn spaces into underscores, and an item with an empty key is skipped. Lookup ignores
// letter case ("wrist" finds Wrist), and a value that is not a boolean, or an item that is absent,
// reads as unchecked.
TEST(CheckListFragment, NamesEachItemByItsKey) {
    EXPECT_EQ(CheckListItemKey("Neck roll left"), "Neck_roll_left");
    EXPECT_EQ(CheckListFragment("Exercises", {{"Wrist", true}, {"", true}, {"Neck_roll", false}}),
              "<Exercises><Wrist>-1</Wrist><Neck_roll>0</Neck_roll></Exercises>");
    const std::string own =
        ExtractXMLValue("Exercises", "Exercises",
                        "<Root><Exercises><Wrist>true</Wrist><Chin>maybe</Chin></Exercises></Root>");
    EXPECT_TRUE(CheckListItemChecked(own, "wrist"));
    EXPECT_FALSE(CheckListItemChecked(own, "Chin"));
    EXPECT_FALSE(CheckListItemChecked(own, "Neck_roll"));
}

TEST(StringGridFragment, WritesTaggedRowsOnlyWithOneTagPerColumn) {
    // The second column's tag is empty, so that column stays out of the tagged rows, yet every
    // non-empty cell is still listed with its row and column; values are escaped in both places.
    StringGridContent grid{"Grid", "Row", {"Name", ""}, 2, {{"Ann & Bo", "x"}, {"", "y"}}};
    EXPECT_EQ(StringGridFragment(grid),
              "<Grid><XMLData><Row><Name>Ann &amp; Bo</Name></Row><Row></Row></XMLData><Cells>"
              "<Cell Row=\"0\" Col=\"0\">Ann &amp; Bo</Cell><Cell Row=\"0\" Col=\"1\">x</Cell>"
              "<Cell Row=\"1\" Col=\"1\">y</Cell></Cells></Grid>");
    // With one tag for two columns, no rows are tagged at all, but the cell list is unchanged.
    grid.columnTags = {"Name"};
    EXPECT_EQ(StringGridFragment(grid),
              "<Grid><XMLData></XMLData><Cells><Cell Row=\"0\" Col=\"0\">Ann &amp; Bo</Cell>"
              "<Cell Row=\"0\" Col=\"1\">x</Cell><Cell Row=\"1\" Col=\"1\">y</Cell></Cells></Grid>");
}

TEST(BreakSetFragment, WritesThreeElementsUnwrapped) {
    // The values follow the order of the names, with no enclosing element, so the caller places
    // them straight into the root.
    EXPECT_EQ(BreakSetFragment({"MPCycleLength", "MPRestDuration", "MPWarningPeriod"}, {5, 10, 15}),
              "<MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
              "<MPWarningPeriod>15</MPWarningPeriod>");
}

}  // namespace
}  // namespace tw
