// Printing the stored pages: order, copies, range, progress, cancelling and
// failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "print/engine/print_errors.h"
#include "print/engine/print_setup.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::ThrowsMessage;

// Stands in for the progress window. It keeps every state shown and counts closes and event pumps.
// It can also cancel the printer on the cancelAfter-th call to ProcessEvents, acting like a user
// pressing Cancel mid-job.
class FakeProgress : public PrintProgressView {
  public:
    void Show(const PrintProgress& progress) override { shown.push_back(progress); }
    void Close() override { ++closed; }
    void ProcessEvents() override {
        // The count is 1 or more after incrementing, so with cancelAfter left at 0 nothing is
        // cancelled unless a test sets it.
        if (++events == cancelAfter && printer) printer->CancelPrinting();
    }

    std::vector<PrintProgress> shown;
    int closed = 0;
    int events = 0;
    int cancelAfter = 0;
    TPrnPrinter* printer = nullptr;
};

class PrintJobTest : public ::testing::Test {
  protected:
    // Builds a document of count pages whose only text is the page number, so each printed sheet
    // is identified by that number.
    void makePages(int count) {
        printer.BeginDoc();
        for (int n = 1; n <= count; ++n) {
            if (n > 1) printer.NewPage();
            printer.WriteLn(std::to_string(n));
        }
        printer.EndDoc();
    }

    // The sheets printed, by their page's text, without the job's other entries.
    std::vector<std::string> sheets() const {
        std::vector<std::string> printed;
        // The device's job log mixes control entries with page texts, and only the page texts are
        // kept.
        for (const std::string& entry : device.job) {
            if (entry != "begin" && entry != "new sheet" && entry != "end" && entry != "abort") {
                printed.push_back(entry);
            }
        }
        return printed;
    }

    FakePrinter device{A4At600Dpi()};
    TPrnPrinter printer{device};
    FakeProgress progress;
};

TEST_F(PrintJobTest, CopiesComeCollatedOrNotFirstOrLastPageFirst) {
    struct Case {
        bool collate;
        bool reverse;
        std::vector<std::string> order;
    };
    // Collate repeats the whole document for each copy, while without it each page repeats before
    // the next. ReversePages starts from the last page.
    const Case cases[] = {
        {true, false, {"1", "2", "3", "1", "2", "3"}},
        {false, false, {"1", "1", "2", "2", "3", "3"}},
        {true, true, {"3", "2", "1", "3", "2", "1"}},
        {false, true, {"3", "3", "2", "2", "1", "1"}},
    };
    makePages(3);
    printer.SetCopies(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.collate) + std::to_string(c.reverse));
        device.job.clear();
        printer.Collate = c.collate;
        printer.ReversePages = c.reverse;
        EXPECT_TRUE(printer.Print());
        EXPECT_THAT(sheets(), ElementsAreArray(c.order));
        // Six sheets need five breaks, one between each pair.
        EXPECT_EQ(std::count(device.job.begin(), device.job.end(), "new sheet"), 5);
        EXPECT_EQ(device.job.front(), "begin");
        EXPECT_EQ(device.job.back(), "end");
        EXPECT_EQ(device.job[device.job.size() - 2], c.order.back());  // no new sheet after the last
    }
}

TEST_F(PrintJobTest, ThePageRangeIsCutToTheDocument) {
    struct Case {
        unsigned from, to;
        std::vector<std::string> printed;
    };
    // From 0 to 0 prints the whole document. A range past the end is cut to the last page, so 7..9
    // of five pages prints page 5 alone.
    const Case cases[] = {
        {2, 4, {"2", "3", "4"}},
        {0, 0, {"1", "2", "3", "4", "5"}},
        {7, 9, {"5"}},
    };
    makePages(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        device.job.clear();
        // Clearing the last page first drops the first page to 0 as well, so each case starts from
        // an open range whatever the previous case left.
        printer.SetToPage(0);
        printer.SetFromPage(0);
        printer.SetFromPage(c.from);
        printer.SetToPage(c.to);
        EXPECT_TRUE(printer.Print());
        EXPECT_THAT(sheets(), ElementsAreArray(c.printed));
    }
}

TEST_F(PrintJobTest, TheRangeEndsKeepEachOtherInOrder) {
    // Raising the first page above the last drags the last up with it, lowering the last below the
    // first drags the first down, and setting the last to 0 clears the first too.
    printer.SetFromPage(4);
    EXPECT_EQ(printer.GetToPage(), 4u);  // a last page of 0 is below 4
    printer.SetToPage(2);
    EXPECT_EQ(printer.GetFromPage(), 2u);
    printer.SetToPage(0);
    EXPECT_EQ(printer.GetFromPage(), 0u);
}

TEST_F(PrintJobTest, ProgressNamesThePageTheRangeAndTheCopies) {
    makePages(3);
    printer.SetTitle("Breaks");
    printer.ProgressView = &progress;
    printer.SetCopies(2);
    EXPECT_TRUE(printer.Print());
    // Three pages times two copies give six updates, one per sheet. In the default order each copy
    // runs through all pages, so update 3 is page 1 again and update 1 is page 2.
    ASSERT_EQ(progress.shown.size(), 6u);
    EXPECT_EQ(progress.shown[3].pageLabel, "Page 1 of 3 x 2 Copies");
    EXPECT_EQ(progress.shown[1].pageLabel, "Page 2 of 3 x 2 Copies");
    EXPECT_EQ(progress.shown[0].barMaximum, 6);
    EXPECT_EQ(progress.shown[0].caption, "Breaks");
    EXPECT_EQ(progress.shown[0].status, "Sending Pages To Printer");
    EXPECT_TRUE(progress.shown[0].canCancel);
    EXPECT_EQ(progress.closed, 1);

    progress.shown.clear();
    // Setting only the first page also makes it the last, so this job prints page 2 alone, and its
    // label drops the count and the copies.
    printer.SetFromPage(2);
    printer.ProgressMessage = "Printing the analysis";
    printer.ShowCancel = false;
    EXPECT_TRUE(printer.Print());
    EXPECT_EQ(progress.shown[0].pageLabel, "Page 2");
    EXPECT_EQ(progress.shown[0].status, "Printing the analysis");
    EXPECT_FALSE(progress.shown[0].canCancel);
    // The event count was not reset after the first job, which pumped six times, so an unchanged 6
    // shows this job pumped none.
    EXPECT_EQ(progress.events, 6);  // no Cancel button: pending input is not handled
}

TEST_F(PrintJobTest, ASetUpTakesItsCopiesAsGivenAndAllPagesDropsTheRange) {
    struct Case {
        const char* what;
        PrintSetupChoice choice;
        unsigned copies, from, to;
        std::vector<std::string> printed;
    };
    // Each choice holds copies, collate, whether a range is chosen, and its ends. An unchosen
    // range clears both ends to 0 even when ends are given. Cases run in turn on the same printer.
    const Case cases[] = {
        {"a range of copies", {3, false, true, 2, 3}, 3, 2, 3, {"2", "2", "2", "3", "3", "3"}},
        {"back to one copy", {1, true, true, 2, 3}, 1, 2, 3, {"2", "3"}},
        {"all pages again", {1, true, false, 2, 3}, 1, 0, 0, {"1", "2", "3", "4"}},
        {"a range below the last", {2, true, true, 1, 1}, 2, 1, 1, {"1", "1"}},
    };
    makePages(4);
    // The printer starts with a range and five copies, so the first setup visibly replaces both.
    printer.SetFromPage(3);
    printer.SetToPage(4);
    printer.SetCopies(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.job.clear();
        ApplyPrintSetup(printer, c.choice);
        EXPECT_EQ(printer.GetCopies(), c.copies);
        EXPECT_EQ(printer.Collate, c.choice.collate);
        EXPECT_EQ(printer.GetFromPage(), c.from);
        EXPECT_EQ(printer.GetToPage(), c.to);
        EXPECT_TRUE(printer.Print());
        EXPECT_THAT(sheets(), ElementsAreArray(c.printed));
    }
}

TEST_F(PrintJobTest, TheJobIsToldThePaperThePagesWereLaidOutOn) {
    makePages(1);
    EXPECT_TRUE(printer.Print());
    // The device is given the layout the pages were made with, checked here by paper width and x
    // offset.
    EXPECT_EQ(device.jobLayout.paperWidth, A4At600Dpi().paperWidth);
    EXPECT_EQ(device.jobLayout.offsetX, A4At600Dpi().offsetX);
}

TEST_F(PrintJobTest, WithoutProgressNothingIsShown) {
    makePages(2);
    printer.ProgressView = &progress;
    // With ShowProgress off, even an attached view is left untouched: it is never shown, closed or
    // pumped.
    printer.ShowProgress = false;
    EXPECT_TRUE(printer.Print());
    EXPECT_TRUE(progress.shown.empty());
    EXPECT_EQ(progress.closed, 0);
    EXPECT_EQ(progress.events, 0);
}

TEST_F(PrintJobTest, ACancelledJobEndsWithTheSheetsSentOrIsAborted) {
    for (bool abortOnCancel : {false, true}) {
        SCOPED_TRACE(abortOnCancel);
        device.job.clear();
        progress = FakeProgress();
        progress.printer = &printer;
        // The cancel comes on the third event pump, after two sheets are sent. AbortOnCancel
        // decides whether the device job is then aborted or ended normally with those sheets.
        progress.cancelAfter = 3;
        printer.ProgressView = &progress;
        printer.AbortOnCancel = abortOnCancel;
        makePages(4);
        // A cancelled job makes Print return false either way.
        EXPECT_FALSE(printer.Print());
        EXPECT_THAT(sheets(), ElementsAre("1", "2"));
        EXPECT_EQ(device.job.back(), abortOnCancel ? "abort" : "end");
        EXPECT_EQ(progress.closed, 1);
    }
    device.job.clear();
    EXPECT_TRUE(printer.Print());  // the next job starts without the old request
    EXPECT_EQ(sheets().size(), 4u);
}

TEST_F(PrintJobTest, APrinterFailureDropsTheJobAndPassesOn) {
    makePages(3);
    printer.ProgressView = &progress;
    // The device's own copy count of 4 must survive the failure. The exception reaches the caller
    // only after the job is aborted and progress is closed.
    device.SetCopies(4);
    device.failOnSheet = 2;
    EXPECT_THROW(printer.Print(), std::runtime_error);
    EXPECT_EQ(device.job.back(), "abort");
    EXPECT_FALSE(device.JobActive());
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(device.Copies(), 4);
}

TEST_F(PrintJobTest, ThePrinterPrintsOneCopyAtATimeAndGetsItsCountBack) {
    makePages(2);
    device.SetCopies(3);
    printer.SetCopies(2);
    EXPECT_TRUE(printer.Print());
    // Two pages times two copies go out as four sheets, each with the device set to one copy. The
    // device's count of 3 is restored after the job.
    EXPECT_THAT(device.copiesWhilePrinting, ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(device.Copies(), 3);
}

TEST_F(PrintJobTest, NothingToPrintStartsNoJob) {
    // With no document built there is nothing stored, so Print succeeds without touching the
    // device.
    EXPECT_TRUE(printer.Print());
    EXPECT_TRUE(device.job.empty());
}

TEST_F(PrintJobTest, ADocumentStillBeingBuiltIsFinishedFirst) {
    printer.BeginDoc();
    printer.WriteLn("only");
    // Print closes the still-open document itself before sending it.
    EXPECT_TRUE(printer.Print());
    EXPECT_FALSE(printer.IsPrinting());
    EXPECT_THAT(sheets(), ElementsAre("only"));
}

TEST(PrintJobWithoutPrinterTest, ThereIsNoPrinterToPrintTo) {
    // A default FakePrinter has no printer behind it. The error is raised before progress starts,
    // so the view is never closed.
    FakePrinter none;
    TPrnPrinter printer(none);
    FakeProgress progress;
    printer.ProgressView = &progress;
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_THAT([&] { printer.Print(); }, ThrowsMessage<EPagePrinter>("There is no printer to print to"));
    EXPECT_EQ(progress.closed, 0);
}

}  // namespace
}  // namespace tw
