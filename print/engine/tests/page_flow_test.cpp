// The document and page life cycle, line and page advance, page columns, events,
// and the exchange of pages as QPicture streams.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPicture>
#include <string>
#include <vector>

#include "lib/files.h"
#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"
#include "print/engine/tests/page_recorder.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::ThrowsMessage;

// Without a printer a page is 300 dpi letter paper: with the margins on the
// unprintable offsets the text area is 2400 x 3150 pixels, and 9 point Arial
// lines are 42 pixels high, so a page column holds 74 lines.
constexpr int kLinesPerColumn = 74;

// Fixture on the printerless fallback page, whose figures the constants and pixel positions in
// this file assume.
class PageFlowTest : public ::testing::Test {
  protected:
    // Numbers lines from first on, so each line's text shows where it was written.
    void writeLines(int count, int first = 0) {
        for (int i = first; i < first + count; ++i)
            printer.WriteLn("line " + std::to_string(i));
    }

    FakePrinter none;
    TPrnPrinter printer{none};
};

// Pins the area height and line height that kLinesPerColumn and the pixel positions below are
// derived from; if either changes, those figures must change too.
TEST_F(PageFlowTest, TheLayoutFiguresThisFileReliesOn) {
    EXPECT_EQ(printer.GetPrintAreaHeight(), 3150);
    EXPECT_EQ(printer.GetLineHeight(), 42);
}

// Drawing before BeginDoc is not kept, and a document with nothing written still ends with one
// blank page.
TEST_F(PageFlowTest, ANewPrinterHasNoPagesAndKeepsNothingDrawnBeforeTheDocument) {
    EXPECT_EQ(printer.GetPageCount(), 0);
    EXPECT_EQ(printer.GetPageNumber(), 0);
    EXPECT_FALSE(printer.IsPrinting());
    printer.GetPageCanvas().TextOut(10, 10, "scribble");
    printer.BeginDoc();
    EXPECT_TRUE(printer.IsPrinting());
    printer.EndDoc();
    EXPECT_EQ(printer.GetPageCount(), 1);
    EXPECT_EQ(printer.GetPageNumber(), 1);
    EXPECT_FALSE(printer.IsPrinting());
    const RecordedPage page = ReplayPage(printer, 1);
    EXPECT_TRUE(page.texts.empty());
    EXPECT_TRUE(page.lines.empty());
}

TEST_F(PageFlowTest, PageNumbersOutsideTheDocumentAreRefused) {
    // With no pages the number is ignored instead of refused.
    printer.SetPageNumber(4);  // no pages: no error
    EXPECT_EQ(printer.GetPageNumber(), 0);
    printer.BeginDoc();
    printer.NewPage();
    printer.NewPage();
    printer.EndDoc();
    ASSERT_EQ(printer.GetPageCount(), 3);
    // 0 and 4 lie just outside the three pages made below.
    for (int wrong : {0, 4}) {
        EXPECT_THAT([&] { printer.SetPageNumber(wrong); },
                    ThrowsMessage<EPagePrinter>("PageNumber must be between 1 and 3"));
    }
    EXPECT_EQ(printer.GetPageNumber(), 1);
    printer.SetPageNumber(3);
    EXPECT_EQ(printer.GetPageNumber(), 3);
}

// The 75th line starts page 2 at the top; lines on a page are 42 pixels apart.
TEST_F(PageFlowTest, LinesRunDownTheColumnAndOnToTheNextPage) {
    printer.BeginDoc();
    writeLines(kLinesPerColumn + 1);
    EXPECT_EQ(printer.GetPageNumber(), 2);
    EXPECT_EQ(printer.GetLineNumber(), 1);
    printer.EndDoc();
    ASSERT_EQ(printer.GetPageCount(), 2);
    const RecordedPage first = ReplayPage(printer, 1);
    ASSERT_EQ(first.texts.size(), static_cast<size_t>(kLinesPerColumn));
    EXPECT_EQ(first.texts[1].top, 42);
    EXPECT_EQ(first.texts.back().top, 42 * (kLinesPerColumn - 1));
    const RecordedPage second = ReplayPage(printer, 2);
    ASSERT_EQ(second.texts.size(), 1u);
    EXPECT_EQ(second.texts[0].text, "line 74");
    EXPECT_EQ(second.texts[0].top, 0);
}

// After 74 lines the cursor moves to the second page column at Y 0 and X 1230, that is half of
// 2400 plus 30; a second run of 74 fills it and starts page 2.
TEST_F(PageFlowTest, TwoPageColumnsFillLeftThenRightThenANewPage) {
    printer.PageColumns = pcDouble;
    printer.BeginDoc();
    writeLines(kLinesPerColumn);
    EXPECT_EQ(printer.GetPageColumn(), 2);
    EXPECT_EQ(printer.GetLineNumber(), 0);
    EXPECT_EQ(printer.GetY(), 0);
    EXPECT_EQ(printer.GetX(), 30 + 1200);
    writeLines(kLinesPerColumn, kLinesPerColumn);
    EXPECT_EQ(printer.GetPageNumber(), 2);
    EXPECT_EQ(printer.GetPageColumn(), 1);
    printer.WriteLn("next page");
    printer.EndDoc();
    const RecordedPage first = ReplayPage(printer, 1);
    ASSERT_EQ(first.texts.size(), static_cast<size_t>(2 * kLinesPerColumn));
    const RecordedText& secondColumnTop = first.texts[kLinesPerColumn];
    EXPECT_EQ(secondColumnTop.text, "line 74");
    EXPECT_EQ(secondColumnTop.x, 1230);
    EXPECT_EQ(secondColumnTop.top, 0);
    const RecordedPage second = ReplayPage(printer, 2);
    ASSERT_EQ(second.texts.size(), 1u);
    EXPECT_EQ(second.texts[0].x, 0);
}

// With every new page refused, the line number stops at the column's last line while Y goes on
// growing: 76 lines end at 42 * 76, below the text area.
TEST_F(PageFlowTest, ARefusedNewPageLeavesTheTextRunningBelowTheArea) {
    printer.OnBeforeNewPage = [](TPrnPrinter&, bool& change) { change = false; };
    printer.BeginDoc();
    writeLines(kLinesPerColumn + 2);
    EXPECT_EQ(printer.GetPageNumber(), 1);
    EXPECT_EQ(printer.GetLineNumber(), kLinesPerColumn - 1);
    EXPECT_EQ(printer.GetY(), 42 * (kLinesPerColumn + 2));
    printer.EndDoc();
    EXPECT_EQ(printer.GetPageCount(), 1);
}

// With page breaks stopped, 148 new lines stay on page 1 and every request for room succeeds.
TEST_F(PageFlowTest, StopPageBreaksKeepsEveryLineOnThePage) {
    printer.StopPageBreaks = true;
    printer.BeginDoc();
    printer.NewLines(kLinesPerColumn * 2);
    EXPECT_EQ(printer.GetLineNumber(), kLinesPerColumn * 2);
    EXPECT_TRUE(printer.RoomForLines(1000));
    printer.EndDoc();
    EXPECT_EQ(printer.GetPageCount(), 1);
}

// After 70 of 74 lines four remain, so 2 lines fit, while 10 do not and move the cursor to the top
// of page 2.
TEST_F(PageFlowTest, RoomForLinesBreaksWhenABlockWouldNotFit) {
    printer.BeginDoc();
    writeLines(70);
    EXPECT_TRUE(printer.RoomForLines(2));
    EXPECT_FALSE(printer.RoomForLines(10));
    EXPECT_EQ(printer.GetPageNumber(), 2);
    EXPECT_EQ(printer.GetY(), 0);
    EXPECT_TRUE(printer.RoomForLines(10));
    printer.EndDoc();
}

// Asking for more than a page holds, on a page that has only its header, does not start another
// page, so no empty page is left behind.
TEST_F(PageFlowTest, RoomForLinesNeverLeavesAnEmptyPageBehind) {
    printer.OnHeader = [](TPrnPrinter& p) { p.WriteLn("Header"); };
    printer.BeginDoc();
    EXPECT_FALSE(printer.RoomForLines(500));  // more than any page holds
    EXPECT_EQ(printer.GetPageNumber(), 1);
    printer.WriteLn("table");
    printer.EndDoc();
    EXPECT_EQ(printer.GetPageCount(), 1);
}

// BeginDoc's first page runs the handlers in exactly this order.
TEST_F(PageFlowTest, PageSetUpRunsItsEventsInOrder) {
    std::vector<std::string> events;
    printer.OnNewPage = [&](TPrnPrinter&) { events.push_back("new page"); };
    printer.OnHeader = [&](TPrnPrinter&) { events.push_back("header"); };
    printer.OnFooter = [&](TPrnPrinter&) { events.push_back("footer"); };
    printer.OnNewLine = [&](TPrnPrinter&) { events.push_back("new line"); };
    printer.AfterHeader = [&](TPrnPrinter&) { events.push_back("after header"); };
    printer.OnBeforeDoc = [&](TPrnPrinter&) { events.push_back("before doc"); };
    printer.BeginDoc();
    EXPECT_THAT(events,
                ElementsAre("before doc", "new page", "header", "footer", "new line", "after header"));
    printer.EndDoc();
}

// A half-inch top margin puts the header 75 pixels down inside the printable area, and the body
// follows one 42-pixel line lower.
TEST_F(PageFlowTest, HeaderAndFooterWriteAtTheirPlaces) {
    printer.SetMarginTop(0.5);
    printer.SetMarginBottom(0.5);
    printer.OnHeader = [](TPrnPrinter& p) { p.WriteLn("Header"); };
    printer.OnFooter = [](TPrnPrinter& p) { p.Write("Footer"); };
    printer.BeginDoc();
    printer.WriteLn("Body");
    printer.EndDoc();
    const RecordedPage page = ReplayPage(printer, 1);
    ASSERT_NE(page.Find("Header"), nullptr);
    EXPECT_EQ(page.Find("Header")->top, 75);
    EXPECT_EQ(page.Find("Body")->top, 75 + 42);
    // The footer line lies one line below the text area less the bottom margin.
    EXPECT_EQ(page.Find("Footer")->top, 75 + (3000 - 150 + 42));
}

// Handlers start with the grid off, and any table format, grid or font change they make is undone
// when they return, including when the header throws out of NewPage.
TEST_F(PageFlowTest, HandlersGetTheCallersTableAndFontBackEvenWhenTheyFail) {
    printer.SetTableFormat("<1|<1");
    printer.TableGrid = true;
    bool fail = false;
    printer.OnHeader = [&](TPrnPrinter& p) {
        EXPECT_FALSE(p.TableGrid);
        p.SetTableFormat("<3");
        p.TableGrid = true;
        p.Font().SetFontBold(true);
        p.Font().SetFontSize(14);
        if (fail) throw EPagePrinter("header failed");
    };
    printer.BeginDoc();
    EXPECT_EQ(printer.GetTableFormat(), "<1|<1");
    EXPECT_TRUE(printer.TableGrid);
    EXPECT_FALSE(printer.Font().FontBold());
    EXPECT_EQ(printer.Font().FontSize(), 9);
    fail = true;
    EXPECT_THROW(printer.NewPage(), EPagePrinter);
    EXPECT_EQ(printer.GetTableFormat(), "<1|<1");
    EXPECT_TRUE(printer.TableGrid);
    EXPECT_EQ(printer.Font().FontSize(), 9);
    printer.EndDoc();
}

// Each border lies 30 pixels (0.1 inch) outside the text area, which runs from 75 to 2325 across
// and from 75 to 3075 down. The centre line sits 30 pixels right of the area's middle.
TEST_F(PageFlowTest, PageBordersAreDrawnAroundTheTextArea) {
    printer.SetMarginLeft(0.5);
    printer.SetMarginTop(0.5);
    printer.SetMarginRight(0.5);
    printer.SetMarginBottom(0.5);
    printer.PageBorders = {pbTop, pbBottom, pbLeft, pbRight, pbCenter};
    printer.PageBorderOffset = 0.1;  // 30 pixels outside
    printer.BeginDoc();
    printer.EndDoc();
    const RecordedPage page = ReplayPage(printer, 1);
    const int l = 75 - 30, t = 75 - 30, r = 75 + 2250 + 30, b = 75 + 3000 + 30;
    EXPECT_TRUE(page.HasLine(QLineF(l, t, r, t)));
    EXPECT_TRUE(page.HasLine(QLineF(l, b, r, b)));
    EXPECT_TRUE(page.HasLine(QLineF(l, t, l, b)));
    EXPECT_TRUE(page.HasLine(QLineF(r, t, r, b)));
    EXPECT_TRUE(page.HasLine(QLineF(75 + 1125 + 30, t, 75 + 1125 + 30, b)));
    ASSERT_EQ(page.lines.size(), 5u);
    // Borders are drawn with a pen two pixels wide.
    EXPECT_EQ(page.lines[0].width, 2.0);
}

// Dropping the pages resets count and number to zero and tells listeners once.
TEST_F(PageFlowTest, ClearContentsDropsThePages) {
    printer.BeginDoc();
    printer.NewPage();
    printer.EndDoc();
    int notified = 0;
    printer.OnPagesChange = [&] { ++notified; };
    printer.ClearContents();
    EXPECT_EQ(printer.GetPageCount(), 0);
    EXPECT_EQ(printer.GetPageNumber(), 0);
    EXPECT_EQ(notified, 1);
}

class PageExchangeTest : public PageFlowTest {
  protected:
    // The pages of the printer as QPicture streams, as a document file keeps them.
    std::vector<QByteArray> savedPages() {
        // Saves each page in turn into its own buffer.
        std::vector<QByteArray> pages;
        for (int n = 1; n <= printer.GetPageCount(); ++n) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            EXPECT_TRUE(printer.SavePageToStream(n, buffer));
            pages.push_back(buffer.data());
        }
        return pages;
    }

    // Takes the pages by value because a QBuffer needs a mutable QByteArray to read from; each
    // page is loaded with its number and the total count.
    static void load(TPrnPrinter& target, std::vector<QByteArray> pages, const std::string& watermark) {
        const int count = static_cast<int>(pages.size());
        for (int n = 1; n <= count; ++n) {
            QBuffer buffer(&pages[static_cast<size_t>(n) - 1]);
            buffer.open(QIODevice::ReadOnly);
            EXPECT_TRUE(target.LoadPageFromStream(buffer, n, watermark, count));
        }
    }
};

// A loaded copy must match the original page by page in text, position and line count, and loading
// leaves no document open and shows page 1.
TEST_F(PageExchangeTest, SavedPagesLoadBackExactly) {
    printer.BeginDoc();
    writeLines(kLinesPerColumn + 3);
    printer.SetTableFormat("<1|>1");
    printer.TableGrid = true;
    printer.BeginTable();
    printer.WriteRow("cell|12.50");
    printer.EndDoc();
    const std::vector<QByteArray> pages = savedPages();
    ASSERT_EQ(pages.size(), 2u);

    FakePrinter other;
    TPrnPrinter loaded(other);
    load(loaded, pages, "");
    EXPECT_FALSE(loaded.IsPrinting());
    ASSERT_EQ(loaded.GetPageCount(), 2);
    EXPECT_EQ(loaded.GetPageNumber(), 1);
    for (int n = 1; n <= 2; ++n) {
        const RecordedPage original = ReplayPage(printer, n);
        const RecordedPage copy = ReplayPage(loaded, n);
        EXPECT_EQ(copy.Texts(), original.Texts());
        ASSERT_EQ(copy.texts.size(), original.texts.size());
        for (size_t i = 0; i < copy.texts.size(); ++i) {
            EXPECT_EQ(copy.texts[i].x, original.texts[i].x);
            EXPECT_EQ(copy.texts[i].top, original.texts[i].top);
        }
        EXPECT_EQ(copy.lines.size(), original.lines.size());
    }
    // Saved again, a loaded page is byte for byte the page that was loaded.
    TPrnPrinter& again = loaded;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(again.SavePageToStream(2, buffer));
    EXPECT_EQ(buffer.data(), pages[1]);
}

// The watermark is drawn before the page, so it lies underneath: light grey, 125 pixels high (30
// points at 300 dpi), at half the canvas height.
TEST_F(PageExchangeTest, AWatermarkLiesUnderTheLoadedPage) {
    printer.BeginDoc();
    printer.WriteLn("content");
    printer.EndDoc();
    FakePrinter other;
    TPrnPrinter loaded(other);
    load(loaded, savedPages(), "DRAFT");
    const RecordedPage page = ReplayPage(loaded, 1);
    ASSERT_EQ(page.Texts(), (std::vector<std::string>{"DRAFT", "content"}));
    const RecordedText& mark = page.texts[0];
    EXPECT_EQ(mark.color, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(mark.pixelSize, 125);  // 30 points
    EXPECT_EQ(mark.top, loaded.GetPageCanvas().Height() / 2);
    EXPECT_EQ(page.texts[1].top, 0);
}

// Three hundred W's are too wide at any size, so the text shrinks to the floor of 6 points, which
// is 25 pixels at 300 dpi.
TEST_F(PageExchangeTest, AWatermarkWiderThanThePageShrinksInStepsOfTwoDownToSix) {
    printer.BeginDoc();
    printer.EndDoc();
    FakePrinter other;
    TPrnPrinter loaded(other);
    load(loaded, savedPages(), std::string(300, 'W'));
    const RecordedPage page = ReplayPage(loaded, 1);
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].pixelSize, 25);  // 6 points
}

// Unreadable bytes make the load fail, but page 1 is still added, blank.
TEST_F(PageExchangeTest, BytesThatAreNoPageLeaveABlankPage) {
    FakePrinter other;
    TPrnPrinter loaded(other);
    QByteArray junk("not a page at all");
    QBuffer buffer(&junk);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(loaded.LoadPageFromStream(buffer, 1, "", 1));
    EXPECT_EQ(loaded.GetPageCount(), 1);
    EXPECT_FALSE(loaded.IsPrinting());
    EXPECT_TRUE(ReplayPage(loaded, 1).texts.empty());
}

// Files in the temporary folder whose names begin "prnt".
std::vector<std::string> pageFiles() {
    std::vector<std::string> files;
    FindFiles(GetTempFolder() + "prnt*", files, faAnyFile, false);
    return files;
}

// 19 full columns plus 10 lines make 20 pages, the last with 10 lines. The temporary file exists
// before the document ends, goes away with ClearContents, and the file made by a second document
// goes away with the printer object.
TEST_F(PageFlowTest, ALongDocumentMovesItsPagesToATemporaryFileThatGoesWithThem) {
    {
        FakePrinter other;
        TPrnPrinter large(other);
        large.BeginDoc();
        const int lines = 19 * kLinesPerColumn + 10;
        for (int i = 0; i < lines; ++i)
            large.WriteLn("a line of a long document " + std::to_string(i));
        EXPECT_EQ(pageFiles().size(), 1u);
        large.EndDoc();
        EXPECT_EQ(large.GetPageCount(), 20);
        const RecordedPage last = ReplayPage(large, 20);
        ASSERT_EQ(last.texts.size(), 10u);
        EXPECT_EQ(last.texts.back().text, "a line of a long document " + std::to_string(lines - 1));
        large.ClearContents();
        EXPECT_TRUE(pageFiles().empty());
        large.BeginDoc();
        for (int i = 0; i < 20 * kLinesPerColumn; ++i)
            large.WriteLn("again");
        EXPECT_EQ(pageFiles().size(), 1u);
    }
    EXPECT_TRUE(pageFiles().empty());
}

}  // namespace
}  // namespace tw
