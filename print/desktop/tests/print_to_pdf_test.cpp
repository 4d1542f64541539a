// Printing into a PDF file, the road of a desktop without a printer: the sheets
// in their order, the page range, the paper, and files that cannot be written.
#include <gmock/gmock.h>

#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>

#include "print/desktop/core/tests/sample_reports.h"
#include "print/desktop/print_commands.h"
#include "print/desktop/qt_printer_link.h"
#include "print/desktop/tests/gui_test_support.h"
#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::pdfInfo;
using testing::pdfPageCount;
using testing::pdfPageTexts;
using testing::tempPath;

class PrintToPdfTest : public ::testing::Test {
  protected:
    // Every test prints into the same temporary file, which each Print call overwrites.
    PrintToPdfTest() { link.SetPdfFile(pdf); }

    std::string pdf = tempPath("report.pdf");
    QtPrinterLink link{QtPrinterLink::Output::PdfFile};
    TPrnPrinter printer{link};
};

TEST_F(PrintToPdfTest, CopiesComeCollatedOrNotFirstOrLastPageFirst) {
    struct Case {
        bool collate;
        bool reverse;
        std::vector<std::string> sheets;
    };
    // Each case is collate, reverse and the six sheets expected in order; collating repeats the
    // whole run, and not collating repeats each page in place.
    const Case cases[] = {
        {true, false, {"Sheet 1", "Sheet 2", "Sheet 3", "Sheet 1", "Sheet 2", "Sheet 3"}},
        {false, false, {"Sheet 1", "Sheet 1", "Sheet 2", "Sheet 2", "Sheet 3", "Sheet 3"}},
        {true, true, {"Sheet 3", "Sheet 2", "Sheet 1", "Sheet 3", "Sheet 2", "Sheet 1"}},
        {false, true, {"Sheet 3", "Sheet 3", "Sheet 2", "Sheet 2", "Sheet 1", "Sheet 1"}},
    };
    // Three pages and two copies give six sheets in every case.
    WriteNumberedPages(printer, 3);
    printer.SetCopies(2);
    for (const Case& c : cases) {
        // The trace reads, for example, "10" for collated and not reversed.
        SCOPED_TRACE(std::to_string(c.collate) + std::to_string(c.reverse));
        printer.Collate = c.collate;
        printer.ReversePages = c.reverse;
        ASSERT_TRUE(printer.Print());
        EXPECT_EQ(pdfPageCount(pdf), 6);
        EXPECT_THAT(pdfPageTexts(pdf), ElementsAreArray(c.sheets));
    }
}

TEST_F(PrintToPdfTest, ThePageRangeIsCutToTheDocument) {
    struct Case {
        unsigned from, to;
        std::vector<std::string> sheets;
    };
    // A range past the end is cut to the last page: 7 to 9 over five pages prints sheet 5 only; 0
    // to 0 prints everything.
    const Case cases[] = {
        {2, 4, {"Sheet 2", "Sheet 3", "Sheet 4"}},
        {0, 0, {"Sheet 1", "Sheet 2", "Sheet 3", "Sheet 4", "Sheet 5"}},
        {7, 9, {"Sheet 5"}},
    };
    WriteNumberedPages(printer, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Both ends are cleared first, so each case starts with no range, whatever the previous
        // case set.
        printer.SetToPage(0);
        printer.SetFromPage(0);
        printer.SetFromPage(c.from);
        printer.SetToPage(c.to);
        ASSERT_TRUE(printer.Print());
        EXPECT_THAT(pdfPageTexts(pdf), ElementsAreArray(c.sheets));
    }
}

TEST_F(PrintToPdfTest, TheSheetsHaveThePaperAndMarginsThePagesWereLaidOutIn) {
    // Margins are in inches: 1 inch left is 72 points and 2 inches top is 144 points, the
    // positions checked below.
    printer.SetMarginLeft(1.0);
    printer.SetMarginTop(2.0);
    WriteNumberedPages(printer, 1);
    ASSERT_TRUE(printer.Print());
    // Letter paper, 8.5 x 11 inches, is 612 x 792 points.
    EXPECT_THAT(pdfInfo(pdf).toStdString(), HasSubstr("612 x 792 pts (letter)"));

    // Where the text stands, in points from the paper's top left corner.
    QProcess boxes;
    // pdftotext -bbox writes every word with its box as HTML, to standard output because of the
    // "-".
    boxes.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(boxes.waitForFinished(30000));
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    const QRegularExpressionMatch word =
        QRegularExpression(R"re(xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>Sheet<)re").match(html);
    ASSERT_TRUE(word.hasMatch()) << html.toStdString();
    EXPECT_NEAR(word.captured(1).toDouble(), 72.0, 1.5);
    // A wider tolerance is allowed for the top edge than for the left.
    EXPECT_NEAR(word.captured(2).toDouble(), 144.0, 4.0);
}

TEST_F(PrintToPdfTest, ALandscapeDocumentGetsLandscapeSheets) {
    printer.SetOrientation(prtLandscape);
    WriteNumberedPages(printer, 1);
    ASSERT_TRUE(printer.Print());
    // Landscape swaps the sheet's sides to 792 x 612.
    EXPECT_THAT(pdfInfo(pdf).toStdString(), HasSubstr("792 x 612 pts (letter)"));
    EXPECT_THAT(pdfPageTexts(pdf), ElementsAreArray({"Sheet 1"}));
}

TEST_F(PrintToPdfTest, AFileThatCannotBeWrittenIsNamedAndLeavesNothing) {
    WriteNumberedPages(printer, 2);
    // A fresh folder whose only content should be what each case puts there on purpose.
    const std::string folder = tempPath("unwritable");
    std::filesystem::create_directory(folder);
    const struct {
        const char* why;
        std::string file;
    } cases[] = {
        {"no such folder", folder + "/no-such-folder/report.pdf"},
        {"a folder of that name", folder + "/taken.pdf"},  // the sheets are written, the rename fails
    };
    // A folder takes the name of the second case's file, so the file itself cannot be made there.
    std::filesystem::create_directory(cases[1].file);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.why);
        link.SetPdfFile(each.file);
        // Both failures throw EPagePrinter, and the message names the file asked for.
        EXPECT_THAT([&] { printer.Print(); }, ::testing::ThrowsMessage<EPagePrinter>(
                                                  HasSubstr("Cannot write the PDF file " + each.file)));
        // The failed job is closed, not left open on the link.
        EXPECT_FALSE(link.JobActive());
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        // Only the blocking folder remains, so no temporary or partial file is left behind.
        EXPECT_THAT(left, ElementsAreArray({"taken.pdf"}));
    }
}

// A progress view with no window, registered on the printer; it cancels the job at its second
// pause.
class CancellingProgress : public PrintProgressView {
  public:
    explicit CancellingProgress(TPrnPrinter& printer) : printer_(printer) { printer.ProgressView = this; }
    void Show(const PrintProgress&) override {}
    void Close() override {}
    void ProcessEvents() override {
        if (++sheets_ == 2) printer_.CancelPrinting();
    }

  private:
    TPrnPrinter& printer_;
    int sheets_ = 0;
};

TEST_F(PrintToPdfTest, ACancelledJobKeepsTheSheetsSentOrLeavesTheOldFile) {
    // An older file at the target path shows what a cancelled job leaves in place.
    std::ofstream(pdf) << "an older report";
    WriteNumberedPages(printer, 3);
    CancellingProgress cancelling(printer);
    // With AbortOnCancel, the older file must survive untouched, and no ".part-" file may remain
    // in the folder.
    printer.AbortOnCancel = true;
    EXPECT_FALSE(printer.Print());
    std::ifstream older(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older report");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(pdf).parent_path())) {
        EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr(".part-")));
    }

    printer.AbortOnCancel = false;
    // A new view, because the first one's count is already past 2; it replaces the first as the
    // printer's view.
    CancellingProgress again(printer);
    EXPECT_FALSE(printer.Print());
    // Without AbortOnCancel, the sheet sent before the cancel is kept, and it replaces the older
    // file.
    EXPECT_THAT(pdfPageTexts(pdf), ElementsAreArray({"Sheet 1"}));
}

class WithoutPrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These tests follow the path taken when no printer is installed, so they are skipped on a
        // desktop that has one.
        if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this desktop has a printer";
    }
};

TEST_F(WithoutPrinterTest, PrintingAsksForThePdfFileTheSheetsGoTo) {
    QtPrinterLink desktop;
    ASSERT_FALSE(desktop.HasPrinter());
    TPrnPrinter printer(desktop);
    printer.SetTitle("Weekly breaks");
    WriteNumberedPages(printer, 2);

    testing::ModalAnswers answers;
    // The file chooser is cancelled, so nothing is printed and no PDF file is set.
    answers.cancel();
    EXPECT_FALSE(PrintWithProgress(printer));
    EXPECT_TRUE(desktop.PdfFile().empty());

    const std::string chosen = tempPath("weekly");
    // The chosen name has no extension; the link adds ".pdf", as the next checks show.
    answers.chooseFile(QString::fromStdString(chosen));
    EXPECT_TRUE(PrintWithProgress(printer));
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(desktop.PdfFile(), chosen + ".pdf");
    EXPECT_EQ(pdfPageCount(chosen + ".pdf"), 2);
}

}  // namespace
}  // namespace tw
