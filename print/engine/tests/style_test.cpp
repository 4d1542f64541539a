/*
 * Checks that TPrnStyle saves and restores the printer's settings. Each test starts from the
 * format "<1|>2" with a bottom border and an italic font on column 2. It then changes settings
 * through changeEverything and brings them back with PopState or ApplyState, and
 * expectOriginalSettings verifies the result. PushState and PopState work as a stack, and a pop
 * with nothing pushed leaves the printer unchanged. CaptureState returns a separate state object
 * that later changes to the printer do not reach.
 */
#include <gtest/gtest.h>

#include "print/engine/prn_printer.h"
#include "print/engine/prn_style.h"
#include "print/engine/tests/fake_printer.h"

namespace tw {
namespace {

class StyleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        printer.SetTableFormat("<1|>2");
        printer.GetColumnFormat(2).CellBorders = {cbBottom};
        printer.GetColumnFormat(2).Font.SetFontItalic(true);
    }

    // Word wrap on, left alignment, no grid and 9 point Arial are the printer's starting values,
    // since SetUp does not set them; column 1 must have no border, so restored formats are not
    // mixed up between columns.
    void expectOriginalSettings() {
        EXPECT_TRUE(printer.WordWrap());
        EXPECT_EQ(printer.GetTableFormat(), "<1|>2");
        EXPECT_EQ(printer.Alignment, caLeftJustify);
        EXPECT_EQ(printer.GridTableBorder, gtNone);
        EXPECT_EQ(printer.Font().FontName(), "Arial");
        EXPECT_EQ(printer.Font().FontSize(), 9);
        ASSERT_EQ(printer.GetColumnCount(), 2);
        EXPECT_EQ(printer.GetColumnFormat(2).CellBorders, TCellBorders({cbBottom}));
        EXPECT_TRUE(printer.GetColumnFormat(2).Font.FontItalic());
        EXPECT_TRUE(printer.GetColumnFormat(1).CellBorders.Empty());
    }

    // Changes every setting that expectOriginalSettings checks; the new format changes the column
    // count, so a restore also has to rebuild the two original column formats.
    void changeEverything(const std::string& format, int size) {
        printer.SetWordWrap(false);
        printer.SetTableFormat(format);
        printer.Alignment = caCenter;
        printer.GridTableBorder = gtAll;
        printer.Font().SetFontName("Times New Roman");
        printer.Font().SetFontSize(static_cast<int16_t>(size));
        printer.GetColumnFormat(1).CellBorders = {cbTop, cbLeft};
    }

    FakePrinter none;
    // Members are built in declaration order, so none exists before printer uses it and printer
    // before style does.
    TPrnPrinter printer{none};
    TPrnStyle style{printer};
};

TEST_F(StyleTest, PopGivesBackEverySettingThatWasPushed) {
    style.PushState();
    changeEverything("^3|^3|^3", 16);
    style.PopState();
    expectOriginalSettings();
}

// The second PopState after a balanced push and pop must be ignored too, not pop something older.
TEST_F(StyleTest, PopWithoutPushDoesNothing) {
    style.PopState();
    expectOriginalSettings();
    style.PushState();
    style.PopState();
    style.PopState();
    expectOriginalSettings();
}

TEST_F(StyleTest, NestedPushesPopInReverseOrder) {
    style.PushState();
    changeEverything("^3", 16);
    style.PushState();
    changeEverything("<5|<5|<5|<5", 20);
    style.PopState();
    // Only the inner push is undone: the outer changes ("^3", 16 points, top and left borders) are
    // still in place.
    EXPECT_EQ(printer.GetTableFormat(), "^3");
    EXPECT_EQ(printer.Font().FontSize(), 16);
    EXPECT_EQ(printer.GetColumnFormat(1).CellBorders, TCellBorders({cbTop, cbLeft}));
    style.PopState();
    expectOriginalSettings();
}

TEST_F(StyleTest, ACapturedStateIsACopy) {
    const std::unique_ptr<TPrnState> state = style.CaptureState();
    // Clearing the live border after capture must not reach the captured column format.
    printer.GetColumnFormat(2).CellBorders = {};
    ASSERT_EQ(state->GetColumnCount(), 2);
    EXPECT_EQ(state->ColumnFormat(2).CellBorders, TCellBorders({cbBottom}));
    EXPECT_EQ(state->TableFormat, "<1|>2");
    style.ApplyState(*state);
    expectOriginalSettings();
}

}  // namespace
}  // namespace tw
