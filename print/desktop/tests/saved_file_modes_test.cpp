// The files a person saves through the print engine get the permissions any
// desktop program's saved file gets: 0666 less the umask when new, their own when
// replaced.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "print/desktop/core/tests/sample_reports.h"
#include "print/desktop/qt_printer_link.h"
#include "print/engine/prn_printer.h"
#include "print/report/core/tests/report_test_support.h"
#include "testsupport/scoped_umask.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;

// Every file in Folder with its permissions; temporary files left behind show too.
std::vector<std::pair<std::string, mode_t>> filesIn(const std::string& folder) {
    std::vector<std::pair<std::string, mode_t>> files;
    for (const std::string& name : folderEntries(folder)) {
        struct stat info {};
        if (stat((folder + "/" + name).c_str(), &info) == 0) files.emplace_back(name, info.st_mode & 07777);
    }
    return files;
}

class SavedFileModesTest : public ReportTest {
  protected:
    void exportReport(TFileFormat format, const std::string& file) {
        exportTo(format, foFile, file);
        writeSmallReport();
    }

    void printToPdf(const std::string& file) {
        // A desktop without a printer prints into the PDF file the person names.
        QtPrinterLink pdf(QtPrinterLink::Output::PdfFile);
        pdf.SetPdfFile(file);
        TPrnPrinter document(pdf);
        WriteNumberedPages(document, 1);
        ASSERT_TRUE(document.Print());
    }
};

TEST_F(SavedFileModesTest, ASavedFileFollowsTheUmaskWhenNewAndKeepsItsPermissionsWhenReplaced) {
    using ::testing::ElementsAre;
    using ::testing::Pair;
    const struct {
        const char* kind;
        std::function<void(const std::string&)> save;
        const char* name;     // the file the person names
        const char* written;  // the file the save makes
    } kinds[] = {
        {"PDF printed without a printer", [&](const std::string& f) { printToPdf(f); }, "saved.pdf",
         "saved.pdf"},
        {"CSV export", [&](const std::string& f) { exportReport(ffCSV, f); }, "saved.csv", "saved.csv"},
        {"Excel export", [&](const std::string& f) { exportReport(ffExcel, f); }, "saved.xlsx", "saved.xlsx"},
        {"text export", [&](const std::string& f) { exportReport(ffAscii, f); }, "saved.txt", "saved.txt"},
        {"HTML export", [&](const std::string& f) { exportReport(ffHTML, f); }, "saved.htm", "saved-1.htm"},
        {"report document", [&](const std::string& f) { exportReport(ffRDF, f); }, "saved.rdf", "saved.rdf"},
    };
    for (const mode_t mask : {022, 077, 027}) {
        for (const auto& each : kinds) {
            char umaskText[8];
            std::snprintf(umaskText, sizeof umaskText, "%03o", static_cast<unsigned>(mask));
            SCOPED_TRACE(std::string(each.kind) + ", umask " + umaskText);
            const std::string folder = tempFile("modes");
            fs::remove_all(folder);
            fs::create_directory(folder);
            {
                const ScopedUmask umask(mask);
                each.save(folder + "/" + each.name);
            }
            EXPECT_THAT(filesIn(folder), ElementsAre(Pair(each.written, 0666 & ~mask)));

            fs::permissions(folder + "/" + each.written, fs::perms(0604));
            each.save(folder + "/" + each.name);
            EXPECT_THAT(filesIn(folder), ElementsAre(Pair(each.written, 0604)));
        }
    }
}

}  // namespace
}  // namespace tw::testing
