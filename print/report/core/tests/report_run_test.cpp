// A report run from its options to its end: which output a run gives for each
// choice, format and destination, the report document it writes, what a
// cancelled or failed run leaves, and the header and rows it writes on the way.
#include <gmock/gmock.h>

#include <QBuffer>
#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lib/action_errors.h"
#include "lib/files.h"
#include "lib/system.h"
#include "print/document/report_doc_format.h"
#include "print/engine/tests/page_recorder.h"
#include "print/report/core/export_files.h"
#include "print/report/core/report_document_io.h"
#include "print/report/core/tests/report_test_support.h"

namespace tw::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Serialises one page into a memory buffer so that it can be compared with the page bytes the
// preview kept.
QByteArray pageBytes(const TPrnPrinter& printer, int number) {
    QBuffer page;
    page.open(QIODevice::ReadWrite);
    printer.SavePageToStream(number, page);
    return page.data();
}

// Rows enough for two pages.
void writeTwoPageTable(TPrnReport& report) {
    report.SetTableFormat("<1|<1|>1|>1|>1");
    report.BeginTable();
    report.PrintRow("\"B\"Day|Type|Displayed|Ignored|Natural Break");
    // The loop stops once page 2 has begun and the row number reaches a multiple of ten, and that
    // row is not printed. For example, if row 37 opens page 2, rows 38 and 39 follow and the loop
    // ends at 40. Both runs in the document test therefore print the same rows.
    for (int row = 1; report.GetPageNumber() < 2 || row % 10 != 0; ++row)
        report.PrintRow(std::to_string(row) + "/05/2026|Micropause|12|3|1");
    report.EndTable();
}

class ReportRunTest : public ReportTest {};

TEST_F(ReportRunTest, TheEndOfARunFollowsTheChoiceTheFormatAndTheDestination) {
    const std::string file = tempFile("out");
    // Each case gives the dialog's choice (0 previews, 1 prints, as the foNone cases show), the
    // export it answers with, whether it names the file, and the front-end calls the run must
    // make. The format and destination decide the end of the run: file exports call nothing more,
    // viewable exports are opened, mailed exports are mailed, and RDF to view or print falls back
    // to preview or print.
    const struct {
        int choice;
        TFileFormat format;
        TFileOutput output;
        bool named;
        std::vector<std::string> calls;
    } cases[] = {
        {0, ffRDF, foNone, false, {"options", "preview"}},
        {1, ffRDF, foNone, false, {"options", "print"}},
        {0, ffRDFView, foNone, false, {"options", "preview"}},
        {1, ffRDF, foFile, false, {"options", "print"}},  // a document without a name is not written
        {0, ffRDF, foFile, true, {"options"}},
        {1, ffRDF, foEmail, true, {"options", "mail " + file}},
        {1, ffRDF, foFullEmail, true, {"options", "mail+viewer " + file}},
        {0, ffRDF, foView, true, {"options", "preview"}},
        {1, ffRDF, foPrint, true, {"options", "print"}},
        {1, ffCSV, foFile, true, {"options"}},
        {0, ffAscii, foEmail, true, {"options"}},
        {0, ffHTML, foFile, true, {"options"}},
        {1, ffExcel, foView, true, {"options", "open " + file}},
        {0, ffCSV, foView, true, {"options", "open " + file}},
        {0, ffWord, foView, true, {"options"}},
    };
    for (const auto& each : cases) {
        // Labels any failure with the case's choice, format and destination numbers, because the
        // loop itself has no names.
        SCOPED_TRACE(std::to_string(each.choice) + " " + std::to_string(each.format) + " " +
                     std::to_string(each.output));
        frontEnd.calls.clear();
        frontEnd.choice = each.choice;
        exportTo(each.format, each.output, each.named ? file : std::string());
        writeSmallReport();
        EXPECT_EQ(frontEnd.calls, each.calls);
        // The run's output settings are spent.
        EXPECT_EQ(report.FileOptions.FileFormat, ffRDF);
        EXPECT_EQ(report.FileOptions.FileOutput, foNone);
        EXPECT_EQ(report.FileOptions.FileName, "");
        EXPECT_EQ(report.GetPageCount(), 0);
        EXPECT_FALSE(report.IsPrinting());
        // Removing out and out-1 after each case keeps one case's output from being seen by the
        // next.
        std::filesystem::remove(file);
        std::filesystem::remove(tempFile("out-1"));
    }
}

// pShowOptions and pShowOptionNoView both show the dialog, which chooses preview here;
// pDirectPrint and pShowPreview skip the dialog entirely.
TEST_F(ReportRunTest, PrintOptAsksOrDecidesAlone) {
    const struct {
        TPrintOpt option;
        std::vector<std::string> calls;
    } cases[] = {
        {pShowOptions, {"options", "preview"}},
        {pShowOptionNoView, {"options", "preview"}},
        {pDirectPrint, {"print"}},
        {pShowPreview, {"preview"}},
    };
    for (const auto& each : cases) {
        frontEnd.calls.clear();
        report.PrintOpt = each.option;
        writeSmallReport();
        EXPECT_EQ(frontEnd.calls, each.calls) << each.option;
    }
}

TEST_F(ReportRunTest, ACancelledPrintJobIsSaid) {
    // Choice 1 prints, and printed set to false makes Print report a cancellation, which the run
    // passes on through ShowInformation.
    frontEnd.choice = 1;
    frontEnd.printed = false;
    writeSmallReport();
    EXPECT_THAT(frontEnd.calls, ElementsAre("options", "print", "info You cancelled printing."));
}

TEST_F(ReportRunTest, CancelledOptionsEndTheRunSilentlyWithNothingBuilt) {
    // Choice 2 is a cancelled dialog: BeginReport throws EAbort. The empty temporary folder shows
    // that the named CSV file was never started.
    frontEnd.choice = 2;
    exportTo(ffCSV, foFile, tempFile("never.csv"));
    EXPECT_THROW(report.BeginReport(), EAbort);
    EXPECT_FALSE(report.IsPrinting());
    EXPECT_EQ(report.GetPageCount(), 0);
    EXPECT_THAT(frontEnd.calls, ElementsAre("options"));
    EXPECT_THAT(folderEntries(QDir::tempPath().toStdString()), IsEmpty());
}

TEST_F(ReportRunTest, AReportDocumentComesBackPageForPageWithoutPreviewOrPrinting) {
    // The first run previews so that the page pictures can be captured; the second run writes the
    // same pages to an RDF file.
    report.PrintOpt = pShowPreview;
    report.BeginReport();
    writeTwoPageTable(report);
    report.EndDoc();
    const std::vector<QByteArray> previewed = frontEnd.previewedPages;
    ASSERT_EQ(previewed.size(), 2u);

    frontEnd.calls.clear();
    const std::string file = tempFile("breaks.rdf");
    // FileOptions set directly to a named RDF file make the run write the document with no
    // front-end call at all, even though PrintOpt still asks for a preview.
    report.FileOptions = {file, foFile, ffRDF};
    report.BeginReport();
    writeTwoPageTable(report);
    report.EndDoc();
    EXPECT_THAT(frontEnd.calls, IsEmpty());

    FakePrinter other;
    TPrnPrinter reader(other);
    TReportDocFormat document;
    document.SetFileName(file);
    ReadReportDocument(document, reader);
    // The author stored in the document is the requester that pinReport set.
    EXPECT_EQ(document.FileInfo().Author(), "Dana");
    EXPECT_EQ(reader.GetTitle(), "Week & <Breaks>");
    ASSERT_EQ(reader.GetPageCount(), 2);
    for (int page = 1; page <= 2; ++page)
        EXPECT_EQ(pageBytes(reader, page), previewed[static_cast<size_t>(page) - 1]) << page;
}

TEST_F(ReportRunTest, AnExportWithoutANameGoesToANewTemporaryFileAndSaysWhere) {
    for (const TFileFormat format : {ffAscii, ffCSV, ffExcel}) {
        frontEnd.calls.clear();
        exportTo(format, foFile, "");
        writeSmallReport();
        ASSERT_EQ(frontEnd.calls.size(), 2u);
        const std::string said = frontEnd.calls[1];
        // An unnamed export goes to a new file whose name starts with rpttmp in the temporary
        // folder, and the run names it in an information message.
        ASSERT_THAT(said, StartsWith("info The report was written to " + tempFile("rpttmp")));
        // Takes the path from where the temporary folder starts up to, but not including, the
        // message's last character. For example, "info The report was written to
        // /tmp/rpttmpX.csv." gives "/tmp/rpttmpX.csv".
        const std::string file =
            said.substr(said.find(tempFile("")), said.size() - 1 - said.find(tempFile("")));
        EXPECT_EQ(std::filesystem::path(file).extension(), ExportExtension(format));
        EXPECT_THAT(readFile(file).value_or(""), Not(IsEmpty()));
    }
    const std::vector<std::string> files = folderEntries(QDir::tempPath().toStdString());
    // Exactly three files remain, so each format made its own file and the runs left nothing else
    // behind.
    EXPECT_EQ(files.size(), 3u);  // three exports, each of its own
}

TEST_F(ReportRunTest, AnAbandonedRunLeavesTheFileItWouldHaveReplacedAsItWas) {
    const std::string file = tempFile("kept.csv");
    // Seeds the file with "old"; StopReport then abandons the run, and the file must still hold
    // only that.
    CommitExportFile(file, "old");
    exportTo(ffCSV, foFile, file);
    report.BeginReport();
    report.PrintRow("a|b");
    report.StopReport();
    EXPECT_EQ(readFile(file), "old");
    EXPECT_FALSE(report.IsPrinting());

    // The next run starts afresh and replaces the file whole.
    exportTo(ffCSV, foFile, file);
    report.BeginReport();
    // This row carries its own two-column format, so the CSV gets the record "c","d", and none of
    // the abandoned run's rows.
    report.PrintRow("\"<1|<1\"c|d");
    report.EndDoc();
    EXPECT_THAT(readFile(file).value_or(""), HasSubstr("\"c\",\"d\",\r\n"));
    EXPECT_THAT(readFile(file).value_or(""), Not(HasSubstr("\"a\"")));
    // Only kept.csv remains: neither run left a temporary file beside it.
    EXPECT_THAT(folderEntries(QDir::tempPath().toStdString()), ElementsAre("kept.csv"));
}

TEST_F(ReportRunTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    // With a folder standing at the file's path, the write at EndDoc fails with an EActionFailed
    // that names the path. The run is still ended and its destination reset.
    const std::string folder = tempFile("taken.csv");  // a folder stands where the file should go
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    exportTo(ffCSV, foFile, folder);
    report.BeginReport();
    report.PrintRow("a|b");
    try {
        report.EndDoc();
        ADD_FAILURE() << "no error";
    } catch (const EActionFailed& error) {
        EXPECT_THAT(error.what(), HasSubstr(folder));
    }
    EXPECT_FALSE(report.IsPrinting());
    EXPECT_EQ(report.FileOptions.FileOutput, foNone);
    EXPECT_THAT(folderEntries(QDir::tempPath().toStdString()), ElementsAre("taken.csv"));

    // When the parent folder is missing, the failure comes at BeginReport instead, and the file
    // name is cleared as well.
    exportTo(ffCSV, foFile, tempFile("nowhere/out.csv"));
    EXPECT_THROW(report.BeginReport(), EActionFailed);
    EXPECT_FALSE(report.IsPrinting());
    EXPECT_EQ(report.FileOptions.FileName, "");
}

TEST_F(ReportRunTest, AnUnnamedExportWithNoTemporaryFolderIsAnErrorSayingWhy) {
    // TMPDIR is pointed at a folder that does not exist, so picking a temporary file fails with
    // the path and the ENOENT message. The old value is restored afterwards; the restore is
    // reached unless an exception other than EActionFailed escapes.
    const std::string temporary = GetTempFolder();
    const std::string missing = tempFile("gone");
    setenv("TMPDIR", missing.c_str(), 1);
    exportTo(ffCSV, foFile, "");
    try {
        report.BeginReport();
        ADD_FAILURE() << "no error";
    } catch (const EActionFailed& error) {
        EXPECT_THAT(error.what(), HasSubstr(missing));
        EXPECT_THAT(error.what(), HasSubstr(std::strerror(ENOENT)));
    }
    setenv("TMPDIR", temporary.c_str(), 1);
    EXPECT_FALSE(report.IsPrinting());
    EXPECT_EQ(report.FileOptions.FileName, "");
}

TEST_F(ReportRunTest, TheHeaderTakesTheUserAndKeepsTheCallersSettings) {
    // Cleared so that BeginReport fills in the local user's name; the font, table format and
    // border set below must come through the header unchanged.
    report.RequestedBy.clear();
    report.Font().SetFontName("Tahoma");
    report.SetTableFormat("<2|>2");
    report.GridTableBorder = gtAll;
    report.PrintOpt = pShowPreview;
    report.SubTitle = "All breaks";
    report.SubTitle2 = "Micro-pauses|and exercises";
    report.SubDetailheading = "Per day";
    report.BeginReport();
    EXPECT_EQ(report.RequestedBy, GetLocalUserName());
    EXPECT_EQ(report.Font().FontName(), "Tahoma");
    EXPECT_EQ(report.GetTableFormat(), "<2|>2");
    EXPECT_EQ(report.GridTableBorder, gtAll);
    report.EndDoc();

    QPicture first;
    QBuffer bytes(&frontEnd.previewedPages.at(0));
    bytes.open(QIODevice::ReadOnly);
    ASSERT_TRUE(first.load(&bytes));
    // The standard header in order: company, then date and page number from the pinned clock, then
    // title, requester, subtitle, SubTitle2 split at its bar into two lines, and the detail
    // heading.
    EXPECT_THAT(ReplayPage(first).Texts(),
                ElementsAre("Tidewell", "Mon Jan 5 2026 09:07    Page 1", "Week & <Breaks>",
                            "Requested by " + GetLocalUserName(), "All breaks", "Micro-pauses",
                            "and exercises", "Per day"));
    // The run's sub-headings of detail go with it; the others stay.
    EXPECT_EQ(report.SubTitle, "All breaks");
    // After the run, SubTitle2 and SubDetailheading are cleared while SubTitle stays.
    EXPECT_EQ(report.SubTitle2, "");
    EXPECT_EQ(report.SubDetailheading, "");
}

TEST_F(ReportRunTest, ACustomHeaderReplacesTheStandardOneAndNoHeadersDropsIt) {
    report.PrintOpt = pShowPreview;
    // The bold check inside the custom header shows that OnGetHeaderFont runs before
    // OnCustomerHeader.
    report.OnGetHeaderFont = [](TPrnPrinter& printer) { printer.Font().SetFontBold(true); };
    report.OnCustomerHeader = [](TPrnPrinter& printer) {
        EXPECT_TRUE(printer.Font().FontBold());
        printer.WriteLn("My own header");
    };
    report.BeginReport();
    report.WriteLn("Body");
    report.EndDoc();
    QPicture page;
    QBuffer bytes(&frontEnd.previewedPages.at(0));
    bytes.open(QIODevice::ReadOnly);
    ASSERT_TRUE(page.load(&bytes));
    EXPECT_THAT(ReplayPage(page).Texts(), ElementsAre("My own header", "Body"));

    report.NoHeaders = true;
    report.BeginReport();
    report.WriteLn("Body");
    report.EndDoc();
    // Reading index 0 again expects the front end to hold the latest preview's pages, so this page
    // comes from the NoHeaders run.
    QBuffer again(&frontEnd.previewedPages.at(0));
    again.open(QIODevice::ReadOnly);
    ASSERT_TRUE(page.load(&again));
    EXPECT_THAT(ReplayPage(page).Texts(), ElementsAre("Body"));
}

// Each row below maps to a record in the CSV: a plain line becomes one field, and a quoted prefix
// sets the format. The format ">3" has one column, so only "x" is written. An unclosed quote makes
// the text both the format and the row. The MiniHTMLString row writes no record, and the pending
// row fills two fields.
TEST_F(ReportRunTest, RowsTakeTheirFormatAndStyleAndGiveTheStyleBack) {
    exportTo(ffCSV, foFile, tempFile("rows.csv"));
    report.NoHeaders = true;
    report.BeginReport();
    report.Font().SetFontItalic(true);
    report.PrintRow("no separator: a line");
    report.PrintRow("\"<1|>2\"a|b");
    EXPECT_EQ(report.GetTableFormat(), "<1|>2");
    bool boldUnderlined = false;
    // The callback sees the font while the "BU" row prints: bold and underlined, with the caller's
    // italic off. The check at 465 shows that italic comes back afterwards.
    report.OnNewLine = [&](TPrnPrinter& printer) {
        boldUnderlined =
            printer.Font().FontBold() && printer.Font().FontUnderline() && !printer.Font().FontItalic();
    };
    report.PrintRow("\"BU\"a|b");
    EXPECT_TRUE(boldUnderlined);
    report.OnNewLine = nullptr;
    EXPECT_EQ(report.Font().GetStyle(), TFontStyles{fsItalic});
    report.PrintRow("\">3\"x|y|z");  // a format and its row in one
    EXPECT_EQ(report.GetTableFormat(), ">3");
    report.PrintRow("\"<5|>5");  // no closing quote: the rest is both
    report.MiniHTMLString = true;
    report.PrintRow("hidden|row");
    report.MiniHTMLString = false;
    report.PendingRow = "pending";
    report.PrintPendingRow();
    EXPECT_EQ(report.PendingRow, "");
    report.EndDoc();
    EXPECT_EQ(readFile(tempFile("rows.csv")),
              "\"no separator: a line\",\r\n"
              "\"a\",\"b\",\r\n"
              "\"a\",\"b\",\r\n"
              "\"x\",\r\n"
              "\"<5\",\">5\",\r\n"
              "\"pending\",\"\",\r\n");
}

}  // namespace
}  // namespace tw::testing
