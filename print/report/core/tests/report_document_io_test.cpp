// A printer's pages saved as a report document file and read back into a printer.
#include "print/report/core/report_document_io.h"

#include <gmock/gmock.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <filesystem>

#include "print/desktop/core/tests/sample_reports.h"
#include "print/document/report_doc_format.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace tw {
namespace {

using Kind = EReportDocError::Kind;

// Joins Qt's temporary folder and the name, so each test writes to a fixed path there, and a
// second run overwrites the file the first one left.
std::string tempPath(const std::string& name) {
    return QDir::tempPath().toStdString() + "/" + name;
}

// Saves one page into an in-memory buffer so that pages from two printers can be compared byte for
// byte; the buffer is opened for writing because SavePageToStream writes into it.
QByteArray pageBytes(const TPrnPrinter& printer, int number) {
    QBuffer page;
    page.open(QIODevice::ReadWrite);
    printer.SavePageToStream(number, page);
    return page.data();
}

// Reads FileName into Printer, answering a password request with Password.
void readInto(TPrnPrinter& printer, const std::string& fileName, const std::string& password = {}) {
    TReportDocFormat document;
    document.SetFileName(fileName);
    // The callback fills the key only when it arrives empty, so a key already supplied is left as
    // it is.
    document.SetOnAskForKey([&](TReportDocFormat&, std::string& key) {
        if (key.empty()) key = password;
    });
    ReadReportDocument(document, printer);
}

// Returns the kind of the EReportDocError that the action throws; any other exception passes
// through. When nothing is thrown it records a test failure and still returns a kind, so the
// caller's comparison runs.
Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EReportDocError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no report document error";
    return Kind::InvalidFormat;
}

class ReportDocumentIoTest : public ::testing::Test {
  protected:
    // Both printers share the one FakePrinter, and each test starts with a two-page break report
    // already written into report.
    void SetUp() override { WriteBreakReport(report, 2); }

    FakePrinter none;
    TPrnPrinter report{none};
    TPrnPrinter reader{none};
};

TEST_F(ReportDocumentIoTest, PagesAndTitleComeBackAsTheyWere) {
    const std::string file = tempPath("breaks.rdf");
    // Written with a title and an author and no encryption; the checks below read the file's own
    // header before any pages are read.
    WriteReportDocument(report, file, {"March breaks", "Alex", false, ""});
    TReportDocFormat stored;
    stored.SetFileName(file);
    stored.Open();
    EXPECT_TRUE(stored.Compressed());
    EXPECT_FALSE(stored.Encrypted());
    EXPECT_EQ(stored.FileInfo().Author(), "Alex");
    EXPECT_FALSE(stored.FileInfo().FileDate().empty());

    readInto(reader, file);
    ASSERT_EQ(reader.GetPageCount(), 2);
    EXPECT_EQ(reader.GetPageNumber(), 1);
    EXPECT_EQ(reader.GetTitle(), "March breaks");
    EXPECT_FALSE(reader.IsPrinting());
    for (int page = 1; page <= 2; ++page)
        EXPECT_EQ(pageBytes(reader, page), pageBytes(report, page));
}

TEST_F(ReportDocumentIoTest, AnEncryptedDocumentOpensOnlyWithItsPassword) {
    const std::string file = tempPath("secret.rdf");
    WriteReportDocument(report, file, {"Secret", "", true, "s3cret"});
    // A wrong password raises WrongKey and leaves the reader with no pages; an empty answer raises
    // KeyRequired.
    EXPECT_EQ(kindOf([&] { readInto(reader, file, "guess"); }), Kind::WrongKey);
    EXPECT_EQ(reader.GetPageCount(), 0);
    EXPECT_EQ(kindOf([&] { readInto(reader, file, ""); }), Kind::KeyRequired);
    readInto(reader, file, "s3cret");
    EXPECT_EQ(reader.GetPageCount(), 2);
    EXPECT_EQ(pageBytes(reader, 2), pageBytes(report, 2));
}

TEST_F(ReportDocumentIoTest, AFileThatIsNoDocumentOrIsCutShortLeavesThePrinterEmpty) {
    const std::string notes = tempPath("notes.rdf");
    QFile text(QString::fromStdString(notes));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are my notes, not a report.");
    text.close();
    // The reader is given a page first, so the checks after the failed read show that the read
    // emptied it, not that it was never filled.
    WriteBreakReport(reader, 1);
    EXPECT_EQ(kindOf([&] { readInto(reader, notes); }), Kind::InvalidFormat);
    EXPECT_EQ(reader.GetPageCount(), 0);
    EXPECT_EQ(reader.GetPageNumber(), 0);

    // The first page reads, the second is cut off: no half document is left.
    const std::string cut = tempPath("cut.rdf");
    WriteReportDocument(report, cut, {});
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 40);
    WriteBreakReport(reader, 1);
    // EXPECT_THROW with std::exception accepts any error type derived from it, so this holds
    // whichever error the cut-off read raises.
    EXPECT_THROW(readInto(reader, cut), std::exception);
    EXPECT_EQ(reader.GetPageCount(), 0);
    EXPECT_FALSE(reader.IsPrinting());
}

TEST_F(ReportDocumentIoTest, ADocumentThatCannotBeWrittenLeavesNoFile) {
    const std::string file = tempPath("no-such-folder/breaks.rdf");
    EXPECT_EQ(kindOf([&] { WriteReportDocument(report, file, {}); }), Kind::FileAccess);
    // The failed write must not leave even a partial file at the path.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(kindOf([&] {
                  // Asking for encryption with an empty password fails with KeyRequired before
                  // anything is written.
                  WriteReportDocument(report, tempPath("open.rdf"), {"", "", true, ""});
              }),
              Kind::KeyRequired);
}

}  // namespace
}  // namespace tw
