// The print set-up command over the desktop's print dialog: what a confirmed
// dialog gives the document, and a cancelled one leaves.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "print/desktop/core/tests/sample_reports.h"
#include "print/desktop/print_commands.h"
#include "print/desktop/qt_printer_link.h"
#include "print/desktop/tests/gui_test_support.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

// A four-page document whose own settings differ from the dialog defaults: pages 2 to 3, three
// copies, not collated.
class PrintSetupDialogTest : public ::testing::Test {
  protected:
    PrintSetupDialogTest() {
        link.SetPdfFile(testing::tempPath("setup.pdf"));
        WriteNumberedPages(printer, 4);
        printer.SetFromPage(2);
        printer.SetToPage(3);
        printer.SetCopies(3);
        printer.Collate = false;
    }

    // Answers the print dialog: Change sets its controls, then it is confirmed.
    void confirm(const std::function<void(QPrintDialog&)>& change) {
        // Queues the answer for the next modal window; if that window is not a print dialog, its
        // class name is reported.
        answers.add([change](QWidget* window) {
            auto* dialog = qobject_cast<QPrintDialog*>(window);
            ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
            // The OK button must carry the "&OK" label, with its keyboard accelerator.
            EXPECT_EQ(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(), "&OK");
            change(*dialog);
            dialog->accept();
        });
    }

    QtPrinterLink link{QtPrinterLink::Output::PdfFile};
    TPrnPrinter printer{link};
    testing::ModalAnswers answers;
};

TEST_F(PrintSetupDialogTest, ACancelledSetUpChangesNothing) {
    // The dialog will be cancelled: RunPrintSetup returns false and the copies and range set in
    // the constructor stay as they were.
    answers.cancel();
    EXPECT_FALSE(RunPrintSetup(printer, 1));
    EXPECT_EQ(printer.GetCopies(), 3u);
    EXPECT_EQ(printer.GetFromPage(), 2u);
    EXPECT_EQ(printer.GetToPage(), 3u);
}

TEST_F(PrintSetupDialogTest, TheDialogOffersTheDocumentsSettingsAndAllPagesDropsTheRange) {
    confirm([](QPrintDialog& dialog) {
        // The dialog opens with the document's copies and collation already filled in.
        EXPECT_EQ(dialog.findChild<QSpinBox*>("copies")->value(), 3);
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("collate")->isChecked());
        // The offered pages span the whole document, 1 to 4.
        EXPECT_EQ(dialog.minPage(), 1);
        EXPECT_EQ(dialog.maxPage(), 4);
        EXPECT_EQ(dialog.fromPage(), 2);  // from the page shown to the last
        EXPECT_EQ(dialog.toPage(), 4);
    });
    // Confirmed with "all pages" left chosen, so the range is cleared to 0 to 0, which prints the
    // whole document.
    EXPECT_TRUE(RunPrintSetup(printer, 2));
    // The queued answer was used, so the dialog really opened.
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(printer.GetCopies(), 3u);
    EXPECT_FALSE(printer.Collate);
    EXPECT_EQ(printer.GetFromPage(), 0u);
    EXPECT_EQ(printer.GetToPage(), 0u);
}

TEST_F(PrintSetupDialogTest, OneCopyAndARangeAreTakenAsChosen) {
    confirm([](QPrintDialog& dialog) {
        dialog.findChild<QSpinBox*>("copies")->setValue(1);
        dialog.findChild<QCheckBox*>("collate")->setChecked(true);
        // The range spin boxes count only once the range option is chosen.
        dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
        dialog.findChild<QSpinBox*>("from")->setValue(3);
        dialog.findChild<QSpinBox*>("to")->setValue(4);
    });
    EXPECT_TRUE(RunPrintSetup(printer, 1));
    EXPECT_EQ(printer.GetCopies(), 1u);
    EXPECT_TRUE(printer.Collate);
    EXPECT_EQ(printer.GetFromPage(), 3u);
    EXPECT_EQ(printer.GetToPage(), 4u);
    // Printing then honours the new range: only sheets 3 and 4.
    ASSERT_TRUE(printer.Print());
    EXPECT_THAT(testing::pdfPageTexts(link.PdfFile()), ::testing::ElementsAre("Sheet 3", "Sheet 4"));
}

}  // namespace
}  // namespace tw
