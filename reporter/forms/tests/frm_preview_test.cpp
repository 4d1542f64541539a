// The report preview on the offscreen platform.
#include "reporter/forms/frm_preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <filesystem>

#include "lib/file_text.h"
#include "lib/files.h"
#include "print/desktop/print_commands.h"
#include "print/desktop/tests/gui_test_support.h"
#include "print/engine/tests/fake_printer.h"
#include "testsupport/scoped_umask.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An empty line and non-ASCII text are included, so saving and printing are checked to keep both.
const std::vector<std::string> kLines = {"Report User=ann", "", "AppPath=/opt/suite/", "Notes=été"};

std::string readFile(const std::string& path) {
    return ReadFileText(path).value_or("");
}

// Gives the permission bits, including setuid, setgid and sticky. It gives 0 when stat fails,
// which none of the expected modes equals.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The preview with its dialogs answered by the test.
class AnsweredPreview : public TfrmPreview {
  public:
    QString saveAs;
    bool printConfirmed = true;
    bool selectionOnly = false;
    // The fake printer records the job it is given as a list of entries and keeps its title.
    FakePrinter fake{A4At600Dpi()};
    std::vector<QString> warnings;

  protected:
    QString askSaveFileName() override { return saveAs; }
    // The printer and the page range are ignored; only the selection flag and the confirmation
    // come from the test.
    bool askPrinter(QPrinter&, bool& selection, int&, int&) override {
        selection = selectionOnly;
        return printConfirmed;
    }
    PrinterLink& printer() override { return fake; }
    void showWarning(const QString& text) override { warnings.push_back(text); }
};

TEST(FrmPreview, TheFormShowsTheLinesAsTheyAre) {
    TfrmPreview preview;
    EXPECT_EQ(preview.windowTitle(), "Diagnostic Report Preview");
    preview.SetReportLines(kLines);
    // The lines come back exactly as set, including the empty one.
    EXPECT_EQ(preview.ReportLines(), kLines);
    auto* report = preview.findChild<QPlainTextEdit*>("Report");
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isReadOnly());
    EXPECT_EQ(report->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST(FrmPreview, SaveWritesExactlyThePreviewedLines) {
    AnsweredPreview preview;
    preview.SetReportLines(kLines);
    preview.saveAs = QString::fromStdString(GetTempFolder() + "report.txt");
    preview.btnSaveClick();
    // Each line is followed by "\n", the empty one too, so the file ends with a line break.
    EXPECT_EQ(readFile(GetTempFolder() + "report.txt"),
              "Report User=ann\n\nAppPath=/opt/suite/\nNotes=été\n");
    EXPECT_TRUE(preview.warnings.empty());
}

TEST(FrmPreview, TheSavedReportGetsThePermissionsOfADesktopProgramsFile) {
    AnsweredPreview preview;
    preview.SetReportLines(kLines);
    const std::string file = GetTempFolder() + "report.txt";
    preview.saveAs = QString::fromStdString(file);
    // A save that creates the file gives 0666 less the umask: 0644 for 022 and 0600 for 077. The
    // file is removed first so that each save creates it.
    for (const mode_t mask : {022, 077}) {
        fs::remove(file);
        {
            const testing::ScopedUmask umask(mask);
            preview.btnSaveClick();
        }
        EXPECT_EQ(modeOf(file), 0666 & ~mask) << mask;
    }
    // A file replaced keeps the permissions it had.
    fs::permissions(file, fs::perms(0604));
    preview.btnSaveClick();
    EXPECT_EQ(modeOf(file), 0604u);
    EXPECT_TRUE(preview.warnings.empty());
}

TEST(FrmPreview, ASaveThatCannotBeWrittenNamesTheFile) {
    AnsweredPreview preview;
    preview.SetReportLines(kLines);
    // The folder does not exist, so the write fails, and the warning must carry the full path.
    preview.saveAs = QString::fromStdString(GetTempFolder() + "no folder/report.txt");
    preview.btnSaveClick();
    ASSERT_EQ(preview.warnings.size(), 1u);
    EXPECT_THAT(preview.warnings[0].toStdString(), HasSubstr(GetTempFolder() + "no folder/report.txt"));

    // An empty name means the dialog was cancelled: nothing is written and no second warning
    // appears.
    preview.saveAs.clear();  // cancelled
    preview.btnSaveClick();
    EXPECT_EQ(preview.warnings.size(), 1u);
}

TEST(FrmPreview, TheSaveDialogOffersTextFilesAndAddsTheirExtension) {
    TfrmPreview preview;
    preview.SetReportLines(kLines);
    const QString folder = QString::fromStdString(GetTempFolder());
    // The Documents folder is created so the dialog can open in it.
    ASSERT_TRUE(QDir::home().mkpath("Documents"));
    bool answered = false;
    // A zero timer fires once the modal dialog's event loop runs, which lets the test answer the
    // dialog while btnSaveClick is blocked in it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Text File (*.txt)"});
        // Proposed in the documents folder, as the print windows propose their files.
        EXPECT_EQ(dialog->directory().absolutePath(), QDir::home().absoluteFilePath("Documents"));
        dialog->setDirectory(folder);
        // The name is given without an extension; the file that is checked afterwards ends in
        // .txt.
        dialog->selectFile(folder + "report");
        QMetaObject::invokeMethod(dialog, "accept");
        answered = true;
    });
    preview.btnSaveClick();
    EXPECT_TRUE(answered);
    EXPECT_EQ(readFile(GetTempFolder() + "report.txt"),
              "Report User=ann\n\nAppPath=/opt/suite/\nNotes=été\n");
}

TEST(FrmPreview, PrintSendsTheLinesUnderTheReportsTitleUnlessCancelled) {
    AnsweredPreview preview;
    preview.SetReportLines(kLines);
    // A cancelled print dialog leaves the fake printer's job empty.
    preview.printConfirmed = false;
    preview.btnPrintClick();
    EXPECT_TRUE(preview.fake.job.empty());

    preview.printConfirmed = true;
    preview.btnPrintClick();
    EXPECT_THAT(preview.fake.job, ElementsAre("begin", "Report User=ann", "end"));
    EXPECT_EQ(preview.fake.Title(), "Orvane Diagnostics Report");
    EXPECT_TRUE(preview.warnings.empty());
}

TEST(FrmPreview, PrintOfTheSelectionPrintsOnlyIt) {
    AnsweredPreview preview;
    preview.SetReportLines(kLines);
    auto* report = preview.findChild<QPlainTextEdit*>("Report");
    QTextCursor cursor = report->textCursor();
    cursor.movePosition(QTextCursor::Start);
    // Moving down twice from the start reaches the third line, the AppPath line. The selection
    // runs from there to the end.
    cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 2);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    report->setTextCursor(cursor);
    preview.selectionOnly = true;
    preview.btnPrintClick();
    EXPECT_THAT(preview.fake.job, ElementsAre("begin", "AppPath=/opt/suite/", "end"));
}

TEST(FrmPreview, WithoutAPrinterThePrintWritesThePdfFileNamedInTheDialog) {
    // The test runs only where no printer is installed, the case in which the print goes to a PDF
    // file.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this desktop has a printer";
    // These overrides bring back the real print dialog and printer, while warnings are still
    // collected by the test.
    class ToTheDesktop : public AnsweredPreview {
      protected:
        bool askPrinter(QPrinter& printer, bool& selection, int& from, int& to) override {
            return TfrmPreview::askPrinter(printer, selection, from, to);
        }
        PrinterLink& printer() override { return TfrmPreview::printer(); }
    } preview;
    preview.SetReportLines(kLines);
    const std::string pdf = GetTempFolder() + "diagnostics.pdf";
    testing::ModalAnswers answers;
    answers.add([&](QWidget* window) {
        auto* dialog = qobject_cast<QPrintDialog*>(window);
        ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
        auto* file = dialog->findChild<QLineEdit*>("filename");
        ASSERT_NE(file, nullptr);
        // Proposed in the documents folder, as the suite's print windows propose it.
        EXPECT_EQ(file->text(), SavedFilesFolder() + "/Orvane Diagnostics Report.pdf");
        file->setText(QString::fromStdString(pdf));
        dialog->accept();
    });
    {
        // With umask 027, the expected mode is 0640.
        const testing::ScopedUmask umask(027);
        preview.btnPrintClick();
    }
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(preview.warnings.empty()) << preview.warnings.front().toStdString();
    EXPECT_EQ(modeOf(pdf), 0640u);
    // The extracted text of the single page joins the lines with spaces, and the empty line adds
    // nothing.
    EXPECT_THAT(testing::pdfPageTexts(pdf), ElementsAre("Report User=ann AppPath=/opt/suite/ Notes=été"));
    EXPECT_THAT(testing::pdfInfo(pdf).toStdString(), HasSubstr("Orvane Diagnostics Report"));
}

}  // namespace
}  // namespace tw
