// Table formats: the column token grammar, the normal form, column formats and
// fitting a format to the page column.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// A printer without a printer device: the text area is 8 inches (2400 pixels).
class TableFormatTest : public ::testing::Test {
  protected:
    FakePrinter none;
    TPrnPrinter printer{none};
};

// A token is an optional alignment character (< 0, > 1, ^ 2, = 3) followed by a width in inches or
// a percentage of the 8 inch area. A bare or unreadable width takes DefaultColWidth. Only an empty
// width is written back into the token: "" becomes "<0.75", but "<abc" and "1,5" stay as written.
// Negative inch widths keep their sign, while "-50%" still gives 4.
TEST_F(TableFormatTest, ColumnTokensReadAsAlignmentAndWidth) {
    struct Case {
        const char* token;
        int alignment;
        double width;
        const char* completed;  // the token after reading
    };
    const Case cases[] = {
        {"<1", 0, 1, "<1"},          {">2", 1, 2, ">2"},        {"^1.5", 2, 1.5, "^1.5"},
        {"=3", 3, 3, "=3"},          {"2", 0, 2, "2"},          {"-2", 0, -2, "-2"},
        {">-0.5", 1, -0.5, ">-0.5"}, {"", 0, 0.75, "<0.75"},    {">", 1, 0.75, ">0.75"},
        {"^", 2, 0.75, "^0.75"},     {"50%", 0, 4, "50%"},      {"-50%", 0, 4, "-50%"},
        {">25%", 1, 2, ">25%"},      {"<abc", 0, 0.75, "<abc"}, {"x1", 0, 0.75, "x1"},
        {"1,5", 0, 0.75, "1,5"},
    };
    printer.DefaultColWidth = 0.75;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        std::string token = c.token;
        const TPrnPrinter::ColumnSpec spec = printer.ParseColumnFormat(token);
        EXPECT_EQ(spec.alignment, c.alignment);
        EXPECT_DOUBLE_EQ(spec.width, c.width);
        EXPECT_EQ(token, c.completed);
    }
}

// With two page columns, 50% is half of the current page column: the first is 1185 pixels, so
// 592.5 rounds to 592. NewLines(74) moves on to the second column, which gives 585.
TEST_F(TableFormatTest, APercentageIsAShareOfTheCurrentPageColumn) {
    printer.PageColumns = pcDouble;
    printer.BeginDoc();
    std::string half = "50%";
    EXPECT_DOUBLE_EQ(printer.ParseColumnFormat(half).width, printer.PixelsToUnitsX(592));  // 592.5, to even
    printer.NewLines(74);  // on to the second page column, 2400 - 1230 = 1170 pixels wide
    ASSERT_EQ(printer.GetPageColumn(), 2);
    EXPECT_DOUBLE_EQ(printer.ParseColumnFormat(half).width, printer.PixelsToUnitsX(585));
    printer.EndDoc();
}

// The normal form gives each column its alignment character and width. The empty format stays ""
// but still has one column. A trailing separator adds a column of the default width, which is 0
// here, so ">" reads ">0". A percentage becomes inches: 50% of 8 is 4.
TEST_F(TableFormatTest, FormatsAreStoredInTheirNormalForm) {
    struct Case {
        const char* format;
        const char* normal;
        int columns;
    };
    const Case cases[] = {
        {"<1|<1|>1|>1|>1", "<1|<1|>1|>1|>1", 5},
        {"", "", 1},
        {">", ">0", 1},
        {"1|^2|", "<1|^2|<0", 3},
        {"50%|-1.25", "<4|<-1.25", 2},
        {"=0.333", "=0.333", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        printer.SetTableFormat(c.format);
        EXPECT_EQ(printer.GetTableFormat(), c.normal);
        EXPECT_EQ(printer.GetColumnCount(), c.columns);
    }
}

// TokenSeparator is used both to read the format and to write its normal form.
TEST_F(TableFormatTest, TheSeparatorCanBeAnotherCharacter) {
    printer.TokenSeparator = ';';
    printer.SetTableFormat("<1;>2");
    EXPECT_EQ(printer.GetTableFormat(), "<1;>2");
    EXPECT_EQ(printer.GetColumnCount(), 2);
}

// A 256-column format throws EPagePrinter and leaves the previous format and its two columns in
// place. GetColumnFormat accepts 1 to 255 even though only two columns are set, and its Idx is
// 0-based, so column 255 has Idx 254.
TEST_F(TableFormatTest, ATableHasAtMost255Columns) {
    printer.SetTableFormat("<1|>1");
    std::string tooWide = "1";
    for (int i = 1; i < 256; ++i)
        tooWide += "|1";
    EXPECT_THAT([&] { printer.SetTableFormat(tooWide); },
                ThrowsMessage<EPagePrinter>(HasSubstr("at most 255 columns, not 256")));
    EXPECT_EQ(printer.GetTableFormat(), "<1|>1");
    EXPECT_EQ(printer.GetColumnCount(), 2);
    EXPECT_THROW(printer.GetColumnFormat(256), EPagePrinter);
    EXPECT_THROW(printer.GetColumnFormat(0), EPagePrinter);
    EXPECT_EQ(printer.GetColumnFormat(255).Idx, 254);
}

// n separators always give n + 1 pieces, and empty pieces are kept.
TEST(SplitTokensTest, EverySeparatorEndsAPieceAndTheLastIsAlwaysThere) {
    EXPECT_THAT(SplitTokens("", '|'), ElementsAre(""));
    EXPECT_THAT(SplitTokens("a|", '|'), ElementsAre("a", ""));
    EXPECT_THAT(SplitTokens("|b||c", '|'), ElementsAre("", "b", "", "c"));
}

// Column formats take their alignment from the format and their font and word wrap from the
// printer; GetColumnFormat is 1-based while Idx is 0-based.
TEST_F(TableFormatTest, ColumnFormatsFollowTheFormatAndResetToThePrinter) {
    printer.SetTableFormat("<1|>1|^1");
    ASSERT_EQ(printer.GetColumnCount(), 3);
    TColumnFormat& second = printer.GetColumnFormat(2);
    EXPECT_EQ(second.Idx, 1);
    EXPECT_EQ(second.GetAlignment(), 1);
    EXPECT_EQ(printer.GetColumnFormat(3).GetAlignment(), 2);
    EXPECT_EQ(second.Font.FontName(), "Arial");
    EXPECT_TRUE(second.WordWrap);
    second.CellBorders = {cbTop};
    second.RightAlignStyle = pnBracket;
    second.Font.SetFontBold(true);

    printer.SetTableFormat("<1|>1|^1|<2");  // a new column count resets every format
    EXPECT_TRUE(printer.GetColumnFormat(2).CellBorders.Empty());
    EXPECT_EQ(printer.GetColumnFormat(2).RightAlignStyle, pnNone);
    EXPECT_FALSE(printer.GetColumnFormat(2).Font.FontBold());

    printer.GetColumnFormat(2).CellBorders = {cbLeft};
    printer.BeginUpdate();  // inside an update the settings are kept
    printer.SetTableFormat("<1|>1");
    EXPECT_EQ(printer.GetColumnFormat(2).CellBorders, TCellBorders({cbLeft}));
    printer.EndUpdate();

    printer.Font().SetFontSize(14);  // a new printer font reaches every column
    EXPECT_EQ(printer.GetColumnFormat(1).Font.FontSize(), 14);
    printer.SetWordWrap(false);
    EXPECT_FALSE(printer.GetColumnFormat(2).WordWrap);
}

TEST_F(TableFormatTest, ColumnFormatsMadeDuringADocumentWrapLikeThePrinter) {
    printer.BeginDoc();
    printer.SetTableFormat("<1|<1|<1");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(printer.GetColumnFormat(i).WordWrap);
    printer.EndDoc();
    // EndDoc clears the table format, leaving no columns.
    EXPECT_EQ(printer.GetColumnCount(), 0);
}

// FitTableFormat fits a format to the 7.5 inch area. With widen and spread, "<3|>2" (5 inches)
// scales by 1.5 to 4.5 and 3; without spread, only the last column takes the rest, 7.5 - 3 = 4.5.
// Narrowing happens even with widen off: "<6|>4" spreads to 4.5 and 3, or without spread its last
// column shrinks to 1.5. Negative widths keep their sign, and percentages come out as positive
// inches.
TEST_F(TableFormatTest, FitTableFormatWidensNarrowsAndSpreads) {
    printer.SetMarginLeft(0.5);
    printer.SetMarginRight(0.5);  // a 7.5 inch text area
    struct Case {
        const char* format;
        bool widen;
        bool spread;
        const char* fitted;
    };
    const Case cases[] = {
        {"<3|>2", true, true, "<4.5|>3"},       {"<3|>2", true, false, "<3|>4.5"},
        {"<3|>2", false, true, "<3|>2"},        {"<6|>4", false, true, "<4.5|>3"},
        {"<6|>4", false, false, "<6|>1.5"},     {"<-3|>2", true, true, "<-4.5|>3"},
        {"<-60%|>-40%", true, true, "<4.5|>3"}, {"", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(printer.FitTableFormat(c.format, c.widen, c.spread), c.fitted);
    }
}

}  // namespace
}  // namespace tw
