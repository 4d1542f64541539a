// Running text: wrapping, cutting, justifying, tab grids and page tokens. The
// tests write in Courier New (drawn as Liberation Mono), so every character has
// the same width and the expected positions can be reasoned out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/date_text.h"
#include "lib/date_time.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"
#include "print/engine/tests/page_recorder.h"

namespace tw {
namespace {

class TextFlowTest : public ::testing::Test {
  protected:
    // Every test starts inside an open document in Courier New; helpers that change the page end
    // the document and begin it again.
    void SetUp() override {
        printer.Font().SetFontName("Courier New");
        printer.BeginDoc();
    }

    int width(const std::string& text) { return printer.GetPageCanvas().TextWidth(text); }

    // Narrows the text area (from the left margin) to Pixels.
    void setColumnWidth(int pixels) {
        printer.EndDoc();
        // With no printer device the page is 2400 pixels at 300 dpi; for 600 pixels the right
        // margin becomes 0.25 + 6 = 6.25 inches, and the assert checks the resulting right edge.
        printer.SetMarginRight(0.25 + (2400.0 - pixels) / 300.0);
        printer.BeginDoc();
        ASSERT_EQ(printer.GetColumnRight(), pixels);
    }

    RecordedPage finish(int page = 1) {
        printer.EndDoc();
        return ReplayPage(printer, page);
    }

    FakePrinter none;
    TPrnPrinter printer{none};
    int line = 0;
};

// Later tests depend on these widths and on the 43 pixel line height, so a font change shows up
// here first.
TEST_F(TextFlowTest, TheMonospacedFiguresThisFileReliesOn) {
    EXPECT_EQ(width("a"), 23);
    EXPECT_EQ(width("abcdefghijklmnopq"), 388);
    EXPECT_EQ(printer.GetLineHeight(), 43);
}

// The column is 5 pixels wider than "alpha beta ", so "gamma" wraps to x 0 on the next line.
// Without word wrap, the rest is cut and nothing is drawn on a further line.
TEST_F(TextFlowTest, WriteWrapsAtBlanksAndCutsWithoutWordWrap) {
    setColumnWidth(width("alpha beta ") + 5);
    printer.Write("alpha beta gamma");
    printer.NewLine();
    printer.SetWordWrap(false);
    printer.Write("alpha beta gamma");
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"alpha beta ", "gamma", "alpha beta "}));
    EXPECT_EQ(page.texts[0].top, 0);
    EXPECT_EQ(page.texts[1].x, 0);
    EXPECT_EQ(page.texts[1].top, 43);
    EXPECT_EQ(page.texts[2].top, 86);
}

// Eight characters fit on a line, so the word is cut into two 8-character pieces and the blanks
// before "qr" are dropped, leaving "qr" at x 0 on the third line.
TEST_F(TextFlowTest, AWordLongerThanTheLineIsCutAtTheWidthAndTheRestLosesItsBlanks) {
    setColumnWidth(width("abcdefgh") + 1);
    printer.WriteLn("abcdefghijklmnop   qr");
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"abcdefgh", "ijklmnop", "qr"}));
    for (const RecordedText& text : page.texts)
        EXPECT_EQ(text.x, 0);
    EXPECT_EQ(page.texts[2].top, 86);
}

TEST_F(TextFlowTest, ASingleCharacterThatDoesNotFitIsDrawnAnyway) {
    setColumnWidth(width("ab") + 2);
    printer.Write("ab");
    printer.Write("c");   // 2 pixels of room: drawn past the edge all the same
    printer.Write("de");  // starts beyond the edge: a new line first
    printer.NewLine();
    printer.Write("ab");
    printer.Write("cd");  // two characters wrap; the first still takes the room left
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"ab", "c", "de", "ab", "c", "d"}));
    EXPECT_EQ(page.texts[1].x, 46);
    EXPECT_EQ(page.texts[1].top, 0);
    EXPECT_EQ(page.texts[2].x, 0);
    EXPECT_EQ(page.texts[2].top, 43);
    EXPECT_EQ(page.texts[4].top, 86);
    EXPECT_EQ(page.texts[5].x, 0);
    EXPECT_EQ(page.texts[5].top, 129);
}

// StopPageBreaks does not hold back Write: 73 lines reach 3139, the next 43 pixel line would pass
// 3150, so Write starts page 2 and draws at its top.
TEST_F(TextFlowTest, WriteBreaksThePageAtTheBottomEvenWithStopPageBreaks) {
    printer.StopPageBreaks = true;
    printer.NewLines(73);  // down to 3139 pixels, where a 43 pixel line passes 3150
    printer.Write("write");
    EXPECT_EQ(printer.GetPageNumber(), 2);
    printer.EndDoc();
    const RecordedPage second = ReplayPage(printer, 2);
    ASSERT_EQ(second.Texts(), std::vector<std::string>{"write"});
    EXPECT_EQ(second.texts[0].top, 0);
}

// WriteLn, by contrast, draws at 73 × 43 = 3139 and stays on page 1.
TEST_F(TextFlowTest, WriteLnStaysOnThePageWithStopPageBreaks) {
    printer.StopPageBreaks = true;
    printer.NewLines(73);
    printer.WriteLn("writeln");
    EXPECT_EQ(printer.GetPageNumber(), 1);
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), std::vector<std::string>{"writeln"});
    EXPECT_EQ(page.texts[0].top, 73 * 43);
}

TEST_F(TextFlowTest, AnAlignedLineAtTheBottomIsPlacedByItsAlignmentOnTheNewPage) {
    for (TCurAlignment alignment : {caRightJustify, caCenter}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        printer.EndDoc();
        bool refuse = true;  // the first break is refused, so the text runs to the bottom
        // std::exchange returns true on the first call and false afterwards, so the first page
        // break is refused and every later one is allowed.
        printer.OnBeforeNewPage = [&](TPrnPrinter&, bool& change) { change = !std::exchange(refuse, false); };
        printer.Alignment = alignment;
        printer.BeginDoc();
        printer.NewLines(73);
        EXPECT_EQ(printer.GetPageNumber(), 1);
        // This WriteLn no longer fits, so it breaks the page; on page 2 the line is placed by its
        // alignment across the 2400 pixel area.
        printer.WriteLn("aligned");
        EXPECT_EQ(printer.GetPageNumber(), 2);
        printer.EndDoc();
        const RecordedPage second = ReplayPage(printer, 2);
        ASSERT_EQ(second.Texts(), std::vector<std::string>{"aligned"});
        EXPECT_EQ(second.texts[0].top, 0);
        const int expected =
            alignment == caRightJustify ? 2400 - width("aligned") : (2400 - width("aligned")) / 2;
        EXPECT_EQ(second.texts[0].x, expected);
        // The next round starts with EndDoc, so the document is reopened here.
        printer.BeginDoc();
    }
}

// The first tab stop is at 150 pixels for Write and 200 for WriteLn. After 388 pixels in a 390
// pixel column no stop is left, so "z" goes to that stop on the next line.
TEST_F(TextFlowTest, TabsMoveToTheirGridAndToANewLineAtTheRightEdge) {
    struct Case {
        const char* name;
        bool writeLn;
        bool atTheEdge;
        int x;
        int top;
    };
    const Case cases[] = {
        {"Write", false, false, 150, 0},
        {"WriteLn", true, false, 200, 0},
        {"Write at the edge", false, true, 150, 43},
        {"WriteLn at the edge", true, true, 200, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColumnWidth(390);
        const std::string before = c.atTheEdge ? "abcdefghijklmnopq" : "ab";  // 388 pixels at the edge
        const std::string text = before + "\tz";
        if (c.writeLn) {
            printer.WriteLn(text);
        } else {
            printer.Write(text);
        }
        const RecordedPage page = finish();
        ASSERT_EQ(page.texts.size(), 2u);
        EXPECT_EQ(page.texts[1].text, "z");
        EXPECT_EQ(page.texts[1].x, c.x);
        EXPECT_EQ(page.texts[1].top, c.top);
        // setColumnWidth in the next round ends this document first.
        printer.BeginDoc();
    }
}

// After a tab, Write keeps the rest on the line when its first word fits behind the
// tab stop. That word is measured with the blank or tab that ends it, and without a
// further tab the whole rest must fit. Characters are 23 pixels wide; the tab stop
// after "a" is at 150.
TEST_F(TextFlowTest, TheTextAfterATabStaysOnTheLineWhenItsFirstWordFits) {
    struct Case {
        const char* name;
        int columnWidth;
        std::string text;
        std::vector<std::string> drawn;  // text@x,top
    };
    const std::vector<Case> cases{
        {"the word fits with its blank", 300, "a\tabc d\te", {"a@0,0", "abc d@150,0", "e@150,43"}},
        // "abc" alone (69) would fit the 80 pixels left; "abc " (92) does not.
        {"the word fits only without its blank", 230, "a\tabc d\te", {"a@0,0", "abc d@0,43", "e@150,43"}},
        {"a rest that starts with its blank measures that blank",
         300,
         "a\t b\tzzzzzz",
         {"a@0,0", " b@150,0", "zzzzzz@150,43"}},
        {"no further tab: the whole rest must fit", 300, "a\tbc defghij", {"a@0,0", "bc defghij@0,43"}},
    };
    // Each text is written once with Write, and the page is then replayed as text@x,top strings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColumnWidth(c.columnWidth);
        printer.Write(c.text);
        std::vector<std::string> drawn;
        for (const RecordedText& item : finish().texts)
            drawn.push_back(item.text + "@" + std::to_string(item.x) + "," + std::to_string(item.top));
        EXPECT_EQ(drawn, c.drawn);
        printer.BeginDoc();
    }
}

// Justified lines are drawn word by word. The first line's three gaps share the spare pixels
// evenly, computed by integer division, so "delta" ends exactly at 600.
TEST_F(TextFlowTest, JustifiedLinesSpreadToBothEdgesExceptAShortLastLine) {
    setColumnWidth(600);
    printer.Alignment = caJustify;
    printer.WriteLn("alpha beta gamma delta epsilon zeta");
    const RecordedPage page = finish();
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"alpha", "beta", "gamma", "delta", "epsilon zeta"}));
    // First line: "alpha beta gamma delta" spread over 600 pixels.
    EXPECT_EQ(page.texts[0].x, 0);
    EXPECT_EQ(page.texts[3].x + width("delta"), 600);
    const int gap = (600 - width("alpha beta gamma delta")) / 3;
    EXPECT_EQ(page.texts[1].x, width("alpha") + width(" ") + gap);
    // The last line is far from full, so it stays as written.
    EXPECT_EQ(page.texts[4].top, 43);
    EXPECT_EQ(page.texts[4].x, 0);
}

TEST_F(TextFlowTest, LineFeedsInAWrittenLineAreNotLineBreaks) {
    // The line feed does not start another line, so "three" lands on the second line at 43, not on
    // the third.
    printer.WriteLn("one\ntwo");
    printer.WriteLn("three");
    const RecordedPage page = finish();
    ASSERT_EQ(page.texts.size(), 2u);
    EXPECT_EQ(page.texts[0].top, 0);
    EXPECT_EQ(page.texts[1].top, 43);
}

// Both rules run from 0 to about the text width, are horizontal, lie inside the 43 pixel line and
// sit at different heights.
TEST_F(TextFlowTest, UnderlinedAndStruckOutTextDrawsBothLines) {
    printer.Font().SetStyle({fsUnderline, fsStrikeOut});
    printer.WriteLn("struck");
    const RecordedPage page = finish();
    ASSERT_EQ(page.lines.size(), 2u);
    for (const RecordedLine& rule : page.lines) {
        EXPECT_EQ(rule.line.x1(), 0);
        EXPECT_NEAR(rule.line.x2(), width("struck"), 1);
        EXPECT_EQ(rule.line.y1(), rule.line.y2());
        EXPECT_GT(rule.line.y1(), 0);
        EXPECT_LT(rule.line.y1(), 43);
    }
    EXPECT_NE(page.lines[0].line.y1(), page.lines[1].line.y1());
}

// Even width 0 keeps one character, and an empty text stays empty with a negative width; one pixel
// less than "abc" keeps only "ab".
TEST_F(TextFlowTest, TruncateToWidthKeepsTheLongestPrefixThatFits) {
    const int three = width("abc");
    EXPECT_EQ(printer.TruncateToWidth("abcdef", three), "abc");
    EXPECT_EQ(printer.TruncateToWidth("abcdef", three + 1), "abc");
    EXPECT_EQ(printer.TruncateToWidth("abcdef", three - 1), "ab");
    EXPECT_EQ(printer.TruncateToWidth("abcdef", 0), "a");
    EXPECT_EQ(printer.TruncateToWidth("abc", three), "abc");
    EXPECT_EQ(printer.TruncateToWidth("", -5), "");
    EXPECT_EQ(printer.TruncateToWidth("äöüß", width("äö") + 3), "äö");  // never half a character
}

// The piece takes whole words that fit, with the blank that ends them; the rest loses its leading
// blanks. With width("alpha"), the blank does not fit, so all three blanks are dropped.
TEST_F(TextFlowTest, SplitToWidthTakesWholeWords) {
    std::string rest = "alpha beta";
    std::string piece;
    printer.SplitToWidth(piece, rest, width("alpha be"));
    EXPECT_EQ(piece, "alpha ");
    EXPECT_EQ(rest, "beta");
    rest = "alpha   beta";
    printer.SplitToWidth(piece, rest, width("alpha"));
    EXPECT_EQ(piece, "alpha");
    EXPECT_EQ(rest, "beta");
}

// CutAtLastBlank keeps the text up to and including its last blank, or all of it if there is none;
// CountBlanks counts a tab as a blank.
TEST(TextFlowRoutinesTest, BlanksInAText) {
    EXPECT_EQ(TPrnPrinter::CutAtLastBlank("ab cd ef"), "ab cd ");
    EXPECT_EQ(TPrnPrinter::CutAtLastBlank("abcdef"), "abcdef");
    EXPECT_EQ(TPrnPrinter::CountBlanks("a b  c\t"), 3);
}

// Tokens match only in upper case, and a title containing tokens is inserted as is, without being
// expanded again. After NewPage and three new lines, the page is 2 and the line is 3.
TEST_F(TextFlowTest, PageTokensAreReplacedOnceInTheirOwnLetterCase) {
    printer.SetTitle("Weekly {$TITLE} and {$PAGE}");
    printer.NewPage();
    printer.NewLines(3);
    EXPECT_EQ(printer.ExpandTokens("Page {$PAGE}, line {$LINE}"), "Page 2, line 3");
    EXPECT_EQ(printer.ExpandTokens("{$TITLE}"), "Weekly {$TITLE} and {$PAGE}");
    EXPECT_EQ(printer.ExpandTokens("{$page} {$Title}"), "{$page} {$Title}");
    // The date is read before and after the expansion, so a clock tick in between still matches
    // one of the two.
    const std::string before = FormatDateTime("ddddd tt", Now());
    const std::string expanded = printer.ExpandTokens("{$DATE} {$TIME}");
    const std::string after = FormatDateTime("ddddd tt", Now());
    EXPECT_TRUE(expanded == before || expanded == after) << expanded;
}

}  // namespace
}  // namespace tw
