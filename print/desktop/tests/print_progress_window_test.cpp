// The Print Progress window over a real job into a PDF file: what it shows,
// Cancel between sheets, and a window without Cancel.
#include "print/desktop/print_progress_window.h"

#include <gmock/gmock.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "print/desktop/core/tests/sample_reports.h"
#include "print/desktop/qt_printer_link.h"
#include "print/desktop/tests/gui_test_support.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using testing::pdfPageTexts;

// What the window showed for one sheet.
struct Shown {
    // One record per call to Show: the window title, the status and page labels, the progress
    // bar's value and maximum, whether Cancel is visible, and the window's height in pixels.
    std::string caption, status, page;
    int bar, barMaximum;
    bool cancel;
    int height;
};

// The window as the desktop uses it, noting what it shows; at one of the pauses
// between sheets it acts as the user would.
class WatchedProgress : public PrintProgressWindow {
  public:
    using PrintProgressWindow::PrintProgressWindow;

    // The base class updates the form first, so the values read back are the ones just shown; each
    // call adds one record, so a three-page, two-copy job leaves six.
    void Show(const PrintProgress& progress) override {
        PrintProgressWindow::Show(progress);
        const TFrmPPrnProgress& form = *Form();
        shown.push_back({form.windowTitle().toStdString(), form.lblStatus->text().toStdString(),
                         form.lblPageNumber->text().toStdString(), form.ProgBar->value(),
                         form.ProgBar->maximum(), form.btnCancel->isVisible(), form.height()});
    }

    // Pauses are counted from 1, so with the default actAt of 0 nothing acts; with actAt 3 the
    // action runs on the live form during the third pause.
    void ProcessEvents() override {
        PrintProgressWindow::ProcessEvents();
        if (++pauses == actAt && act) act(*Form());
    }

    // Kept across Print calls on the same window; a test clears it between jobs.
    std::vector<Shown> shown;
    int pauses = 0;
    int actAt = 0;
    // What the user does at pause actAt, given the live form; left empty, no pause does anything.
    std::function<void(TFrmPPrnProgress&)> act;
};

class PrintProgressWindowTest : public ::testing::Test {
  protected:
    // Every test starts from a job of three numbered pages titled "Breaks", printed into a
    // temporary PDF.
    PrintProgressWindowTest() {
        link.SetPdfFile(pdf);
        printer.SetTitle("Breaks");
        WriteNumberedPages(printer, 3);
    }

    std::string pdf = testing::tempPath("report.pdf");
    // Declared before printer, so the link exists when printer is bound to it.
    QtPrinterLink link{QtPrinterLink::Output::PdfFile};
    TPrnPrinter printer{link};
};

TEST_F(PrintProgressWindowTest, TheWindowShowsThePageTheRangeAndTheCopies) {
    // Making the window makes it the printer's progress view until it is destroyed.
    WatchedProgress progress(printer);
    printer.SetCopies(2);
    ASSERT_TRUE(printer.Print());
    // Three pages times two copies gives six sheets, so six calls to Show.
    ASSERT_EQ(progress.shown.size(), 6u);
    const Shown& first = progress.shown.front();
    EXPECT_EQ(first.caption, "Breaks");
    EXPECT_EQ(first.status, "Sending Pages To Printer");
    EXPECT_EQ(first.page, "Page 1 of 3 x 2 Copies");
    EXPECT_EQ(first.bar, 1);
    // The bar counts sheets, not pages: 3 pages x 2 copies = 6.
    EXPECT_EQ(first.barMaximum, 6);
    EXPECT_TRUE(first.cancel);
    EXPECT_EQ(first.height, 133);
    // The fifth sheet; with copies in the order 1, 2, 3, 1, 2, 3 that is page 2.
    EXPECT_EQ(progress.shown[4].page, "Page 2 of 3 x 2 Copies");
    EXPECT_EQ(progress.shown.back().bar, 6);
    EXPECT_EQ(progress.Form(), nullptr);  // gone with the job

    progress.shown.clear();
    // The same window serves a second job, now with one copy of pages 2 to 3 and a status message
    // of our own.
    printer.SetCopies(1);
    printer.SetFromPage(2);
    printer.SetToPage(3);
    printer.ProgressMessage = "Printing the analysis";
    ASSERT_TRUE(printer.Print());
    // With one copy the label drops the "of N x M Copies" part.
    EXPECT_EQ(progress.shown.front().page, "Page 2");
    EXPECT_EQ(progress.shown.front().status, "Printing the analysis");
    // Pages 2 to 3 make two sheets, so the bar runs to 2.
    EXPECT_EQ(progress.shown.front().barMaximum, 2);
}

TEST_F(PrintProgressWindowTest, CancelStopsTheJobBeforeTheNextSheet) {
    struct Case {
        const char* how;
        std::function<void(TFrmPPrnProgress&)> act;
    };
    // Both ways of cancelling must behave the same.
    const Case cases[] = {
        {"the Cancel button",
         [](TFrmPPrnProgress& form) { QTest::mouseClick(form.btnCancel, Qt::LeftButton); }},
        {"Esc", [](TFrmPPrnProgress& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        WatchedProgress progress(printer);
        // The third pause comes after two sheets have been shown, so the job stops with exactly
        // two.
        progress.actAt = 3;
        progress.act = c.act;
        // A cancelled job makes Print return false.
        EXPECT_FALSE(printer.Print());
        EXPECT_EQ(progress.shown.size(), 2u);
        EXPECT_EQ(progress.Form(), nullptr);
        // The sheets sent before the cancel stay in the PDF.
        EXPECT_THAT(pdfPageTexts(pdf), ElementsAre("Sheet 1", "Sheet 2"));
    }
}

TEST_F(PrintProgressWindowTest, WithoutCancelTheWindowIsShorterAndCannotStopTheJob) {
    WatchedProgress progress(printer);
    printer.ShowCancel = false;
    ASSERT_TRUE(printer.Print());
    EXPECT_EQ(progress.pauses, 0);  // nothing to click, so no pause for clicks
    EXPECT_FALSE(progress.shown.front().cancel);
    // The window is 35 pixels shorter than the 133 it has with Cancel.
    EXPECT_EQ(progress.shown.front().height, 98);
    // Nothing stopped the job, so all three sheets reach the PDF.
    EXPECT_EQ(pdfPageTexts(pdf).size(), 3u);
}

TEST_F(PrintProgressWindowTest, WithoutProgressNoWindowIsMade) {
    WatchedProgress progress(printer);
    printer.ShowProgress = false;
    ASSERT_TRUE(printer.Print());
    // With ShowProgress off, the window never shows anything and never pauses.
    EXPECT_TRUE(progress.shown.empty());
    EXPECT_EQ(progress.pauses, 0);
}

TEST_F(PrintProgressWindowTest, TheWindowLetsGoOfThePrinter) {
    // The view the printer had before is saved, to check that destroying the window gives it back.
    PrintProgressView* before = printer.ProgressView;
    {
        WatchedProgress progress(printer);
        EXPECT_EQ(printer.ProgressView, &progress);
    }
    EXPECT_EQ(printer.ProgressView, before);
}

}  // namespace
}  // namespace tw
