// Table rows: cell placement, wrapping, borders, grids and accounting rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"
#include "print/engine/tests/page_recorder.h"

namespace tw {
namespace {

// Half-inch margins on 300 dpi letter paper: the text area starts at (75, 75) and
// is 2250 pixels wide; a one-inch column is 300 pixels.
class TableFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        printer.SetMarginLeft(0.5);
        printer.SetMarginTop(0.5);
        printer.SetMarginRight(0.5);
        printer.SetMarginBottom(0.5);
    }

    // BeginDoc comes first, so each call opens a new document; options such as TableGrid or
    // Alignment must be set before calling begin.
    void begin(const std::string& format) {
        printer.BeginDoc();
        printer.SetTableFormat(format);
        printer.BeginTable();
    }

    // Measures with the page canvas in its current font, so expected positions use the same
    // metrics as the drawing.
    int width(const std::string& text) { return printer.GetPageCanvas().TextWidth(text); }

    // Ends the document and replays the recorded drawing of the given 1-based page.
    RecordedPage finish(int page = 1) {
        printer.EndDoc();
        return ReplayPage(printer, page);
    }

    FakePrinter none;
    TPrnPrinter printer{none};
};

// Exact double comparison works because the expected heights are built from whole pixel values.
std::vector<QLineF> horizontalAt(const RecordedPage& page, double y) {
    std::vector<QLineF> found;
    for (const RecordedLine& line : page.lines) {
        if (line.line.y1() == y && line.line.y2() == y) found.push_back(line.line);
    }
    return found;
}

TEST_F(TableFlowTest, FiveColumnsOfOneInch) {
    begin("<1|<1|>1|>1|>1");
    printer.WriteRow("a|b|1|22|333");
    // After one row the table's row counter already points at the next row, and the box has grown
    // by one 42 pixel row.
    EXPECT_EQ(printer.GetTableRow(), 2);
    const TPrnPrinter::TableBox box = printer.GetTableBox();
    EXPECT_EQ(box.left, 75);
    EXPECT_EQ(box.right, 75 + 1500);
    EXPECT_EQ(box.top, 75);
    EXPECT_EQ(box.bottom, 75 + 42);
    const int ones = width("1"), twos = width("22"), threes = width("333");
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"a", "b", "1", "22", "333"}));
    // Right-aligned text ends at its column's right edge: column 3 spans 675 to 975, so "1" starts
    // at 975 minus its width.
    const int expectedX[] = {75, 375, 975 - ones, 1275 - twos, 1575 - threes};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page.texts[i].x, expectedX[i]) << i;
        EXPECT_EQ(page.texts[i].top, 75) << i;
    }
    EXPECT_TRUE(page.lines.empty());
}

// An empty format yields one column; after DefaultColWidth is set to 1 inch, ">" takes that width,
// the normal form spells it out as ">1", and "y" is right-aligned in a 300 pixel column.
TEST_F(TableFlowTest, AnEmptyOrAlignmentOnlyFormatIsOneColumnOfTheDefaultWidth) {
    begin("");
    EXPECT_EQ(printer.GetColumnCount(), 1);
    printer.WriteRow("x|ignored");  // a column of no width: its one character is drawn anyway
    printer.DefaultColWidth = 1;
    printer.SetTableFormat(">");
    EXPECT_EQ(printer.GetTableFormat(), ">1");
    printer.WriteRow("y");
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(page.texts[0].x, 75);
    EXPECT_EQ(page.texts[1].x, 75 + 300 - width("y"));
}

// With TableGrid each cell is one closed box around both of its wrapped lines: horizontal rules
// only at the row's top and bottom, none between the lines, and four verticals on each line.
TEST_F(TableFlowTest, AWrappedRowWithAFullGridIsOneClosedBoxPerCell) {
    printer.Font().SetFontName("Courier New");  // 13 characters fill a 300 pixel column
    printer.TableGrid = true;
    begin("<1|<1|>1");
    printer.WriteRow("a|alpha beta gamma delta|7");
    const int lineHeight = printer.GetLineHeight();
    const int raise = printer.GetPageCanvas().ExternalLeading();
    const RecordedPage page = finish();
    // The first line of every cell is drawn before the second line of any cell, so "gamma delta"
    // comes last.
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"a", "alpha beta ", "7", "gamma delta"}));
    EXPECT_EQ(page.texts[0].x, 75 + 6);  // a gridded cell keeps its text off the lines
    EXPECT_EQ(page.texts[1].x, 375 + 6);
    EXPECT_EQ(page.texts[2].x, 975 - 6 - width("7"));
    EXPECT_EQ(page.texts[3].x, 375 + 6);
    EXPECT_EQ(page.texts[3].top, 75 + lineHeight);

    // Grid lines sit above the text top by the font's external leading.
    const double top = 75 - raise;
    const double middle = top + lineHeight;
    const double bottom = top + 2 * lineHeight;
    EXPECT_EQ(horizontalAt(page, top).size(), 3u);  // each cell's top, once
    EXPECT_EQ(horizontalAt(page, bottom).size(), 3u);
    EXPECT_TRUE(horizontalAt(page, middle).empty());
    for (int column = 0; column <= 3; ++column) {
        const double x = 75 + 300 * column;
        EXPECT_TRUE(page.HasLine(QLineF(x, top, x, middle))) << column;
        EXPECT_TRUE(page.HasLine(QLineF(x, middle, x, bottom))) << column;
    }
    for (int column = 0; column < 3; ++column) {
        const double x = 75 + 300 * column;
        EXPECT_TRUE(page.HasLine(QLineF(x, top, x + 300, top))) << column;
        EXPECT_TRUE(page.HasLine(QLineF(x, bottom, x + 300, bottom))) << column;
    }
}

// gtAll draws the same boxes as TableGrid, but the text starts at the column edge (x 75) instead
// of 6 pixels in.
TEST_F(TableFlowTest, TheAllGridDrawsTheSameBoxesWithoutTheCellInset) {
    printer.Font().SetFontName("Courier New");
    printer.GridTableBorder = gtAll;
    begin("<1|<1");
    printer.WriteRow("a|alpha beta gamma delta");
    const int lineHeight = printer.GetLineHeight();
    const double top = 75 - printer.GetPageCanvas().ExternalLeading();
    const RecordedPage page = finish();
    EXPECT_EQ(page.texts[0].x, 75);
    EXPECT_EQ(horizontalAt(page, top).size(), 2u);
    EXPECT_EQ(horizontalAt(page, top + 2 * lineHeight).size(), 2u);
    EXPECT_TRUE(horizontalAt(page, top + lineHeight).empty());
    // 675 is the right edge of the second column (75 + 2 × 300), drawn again on the second line.
    EXPECT_TRUE(page.HasLine(QLineF(675, top + lineHeight, 675, top + 2 * lineHeight)));
}

TEST_F(TableFlowTest, WithoutWordWrapACellIsCut) {
    printer.Font().SetFontName("Courier New");
    printer.SetWordWrap(false);
    begin("<1|<1");
    printer.WriteRow("a|alpha beta gamma delta");
    const RecordedPage page = finish();
    // Only what fits in 300 pixels is kept, 13 characters, and the row stays one line high.
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"a", "alpha beta ga"}));
    EXPECT_EQ(printer.GetLineNumber(), 1);
}

TEST_F(TableFlowTest, ALineFeedContinuesTheCellOnTheRowsNextLine) {
    begin("<1|<1");
    // The line feed makes the row two lines high, so "two" is at 75 + 42 and the next row starts
    // at 75 + 84.
    printer.WriteRow("one\ntwo|x");
    printer.WriteRow("next");
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"one", "x", "two", "next"}));
    EXPECT_EQ(page.texts[2].top, 75 + 42);
    EXPECT_EQ(page.texts[3].top, 75 + 84);
}

// The leading "-Line" and the tokens "<TOP LINE>" and "<TOP DOUBLE LINE>" are removed from the
// text, along with the blanks after a token, and drawn as rules from 60 pixels into the cell to
// its right edge. A single rule sits 1 pixel above the raised top; a double one sits 4 pixels
// above, with its second stroke 7 pixels lower.
TEST_F(TableFlowTest, LineTokensDrawAccountingRulesOverTheCellsRightPart) {
    begin("<1|>1|>1");
    printer.WriteRow("-Line total|<TOP LINE>   123|<TOP DOUBLE LINE>5");
    const int raise = printer.GetPageCanvas().ExternalLeading();
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"total", "123", "5"}));
    const double single = 75 - 1 - raise;
    EXPECT_TRUE(page.HasLine(QLineF(75 + 60, single, 75 + 300, single)));
    EXPECT_TRUE(page.HasLine(QLineF(375 + 60, single, 375 + 300, single)));
    const double doubled = 75 - 4 - raise;
    EXPECT_TRUE(page.HasLine(QLineF(675 + 60, doubled, 675 + 300, doubled)));
    EXPECT_TRUE(page.HasLine(QLineF(675 + 60, doubled + 7, 675 + 300, doubled + 7)));
    // One single rule for each of the first two cells and two strokes for the double give exactly
    // four lines.
    EXPECT_EQ(page.lines.size(), 4u);
}

// Accounting lines on a column are drawn at the bottom of its row across the full 300 pixel width:
// the double bottom is two strokes 7 pixels apart, and the first stroke uses the dash style.
TEST_F(TableFlowTest, ColumnAccountingLinesAndTheirStyles) {
    begin("<1|>1");
    TColumnFormat& amounts = printer.GetColumnFormat(2);
    amounts.AccountingLines = {tbDoubleBottom, tbfull, tbDash};
    printer.WriteRow("Total|1,234");
    const int raise = printer.GetPageCanvas().ExternalLeading();
    const RecordedPage page = finish();
    // The row's bottom (75 + 42), raised by the external leading and 1 pixel.
    const double y = 75 - 1 - raise + 42;
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(page.lines[0].line, QLineF(375, y - 7, 675, y - 7));
    EXPECT_EQ(page.lines[1].line, QLineF(375, y, 675, y));
    EXPECT_EQ(page.lines[0].style, Qt::DashLine);
}

// With pnBracket, a plain number leaves room for a closing bracket so its digits line up with
// those of "(123)": the bracketed text ends at 675, and the plain one ends at 675 minus the width
// of ")".
TEST_F(TableFlowTest, BracketRoomAlignsPlainAndBracketedNumbersOnTheirDigits) {
    begin("<1|>1");
    printer.GetColumnFormat(2).RightAlignStyle = pnBracket;
    printer.WriteRow("gain|123");
    printer.WriteRow("loss|(123)");
    const int closing = width(")");
    const int plain = width("123");
    const int bracketed = width("(123)");
    const RecordedPage page = finish();
    const RecordedText& gain = page.texts[1];
    const RecordedText& loss = page.texts[3];
    EXPECT_EQ(loss.x + bracketed, 675);
    EXPECT_EQ(gain.x + plain, 675 - closing);
}

// Alignment places the whole 600 pixel table within the 2250 pixel text area: it starts at 75 on
// the left, at 1725 on the right, and at 900 when centered.
TEST_F(TableFlowTest, RowsAreAlignedWithinThePageColumn) {
    struct Case {
        TCurAlignment alignment;
        int start;
    };
    for (const Case& c :
         {Case{caLeftJustify, 75}, Case{caRightJustify, 75 + 2250 - 600}, Case{caCenter, 75 + 1125 - 300}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        printer.Alignment = c.alignment;
        // Each round opens a new document through begin, so the pages of earlier rounds do not
        // affect the check.
        begin("<1|<1");
        printer.WriteRow("a|b");
        const RecordedPage page = finish();
        EXPECT_EQ(page.texts[0].x, c.start);
        EXPECT_EQ(page.texts[1].x, c.start + 300);
    }
}

// Column 1's bold font does not reach column 2, and its solid brush fills exactly the cell: 300 by
// 42 pixels at the table origin.
TEST_F(TableFlowTest, ColumnFontsAndBackgrounds) {
    begin("<1|<1");
    TColumnFormat& first = printer.GetColumnFormat(1);
    first.Font.SetFontBold(true);
    first.Brush = {0xE0E0E0, bsSolid};
    printer.WriteRow("head|plain");
    const RecordedPage page = finish();
    ASSERT_EQ(page.texts.size(), 2u);
    EXPECT_TRUE(page.texts[0].bold);
    EXPECT_FALSE(page.texts[1].bold);
    ASSERT_EQ(page.fills.size(), 1u);
    EXPECT_EQ(page.fills[0].rect, QRectF(75, 75, 300, 42));
    EXPECT_EQ(page.fills[0].color, QColor(0xE0, 0xE0, 0xE0));
}

TEST_F(TableFlowTest, TokensInCellsAreExpanded) {
    begin("<1|<1");
    printer.WriteRow("Page {$PAGE}|{$LINE}");
    const RecordedPage page = finish();
    // On the first row of page 1, {$LINE} expands to 0.
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"Page 1", "0"}));
}

// After 65 lines of 42 pixels, RoomForLines(10) returns false and the printer is on page 2. The 80
// rows then fill page 2 from its top, starting with row "0", and go on to page 3.
TEST_F(TableFlowTest, RowsGoOnToTheNextPageAndRoomForLinesKeepsATableTogether) {
    printer.BeginDoc();
    for (int i = 0; i < 65; ++i)
        printer.WriteLn("text");
    EXPECT_FALSE(printer.RoomForLines(10));
    EXPECT_EQ(printer.GetPageNumber(), 2);
    printer.SetTableFormat("<1|<1");
    printer.BeginTable();
    for (int i = 0; i < 80; ++i)
        printer.WriteRow("row|" + std::to_string(i));
    EXPECT_EQ(printer.GetPageNumber(), 3);
    const RecordedPage second = finish(2);
    ASSERT_EQ(second.texts.size(), 2u * 71);  // 3000 pixels hold 71 lines of 42
    EXPECT_EQ(second.texts[1].text, "0");
    EXPECT_EQ(second.texts[0].top, 75);
}

// With gtBox, only the outline is drawn, closed by EndTable: four lines clockwise from the top
// left around a table 600 pixels wide and two rows (84 pixels) high, with no raise for the
// leading.
TEST_F(TableFlowTest, TheOutlineClosesTheTable) {
    printer.GridTableBorder = gtBox;
    begin("<1|<1");
    printer.WriteRow("a|b");
    printer.WriteRow("c|d");
    printer.EndTable();
    // The box is read after EndTable and before the document ends.
    const TPrnPrinter::TableBox box = printer.GetTableBox();
    const RecordedPage page = finish();
    EXPECT_EQ(box.left, 75);
    EXPECT_EQ(box.right, 675);
    EXPECT_EQ(box.top, 75);
    EXPECT_EQ(box.bottom, 75 + 84);
    EXPECT_TRUE(page.HasLine(QLineF(75, 75, 675, 75)));
    EXPECT_TRUE(page.HasLine(QLineF(675, 75, 675, 159)));
    EXPECT_TRUE(page.HasLine(QLineF(675, 159, 75, 159)));
    EXPECT_TRUE(page.HasLine(QLineF(75, 159, 75, 75)));
    EXPECT_EQ(page.lines.size(), 4u);
}

}  // namespace
}  // namespace tw
