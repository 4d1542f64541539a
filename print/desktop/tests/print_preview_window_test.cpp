// The Print Preview window: paging, the zoom list and tools, keys, Save As with
// the properties dialog, e-mail, Open with encrypted documents, and printing.
#include "print/desktop/print_preview_window.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "lib/widgets/radio_group.h"
#include "print/desktop/core/tests/mail_opener_stand_in.h"
#include "print/desktop/core/tests/sample_reports.h"
#include "print/desktop/document_properties_dialog.h"
#include "print/desktop/print_preview_control.h"
#include "print/desktop/qt_printer_link.h"
#include "print/desktop/tests/gui_test_support.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using testing::tempPath;

// Answers the properties dialog: Fill sets its fields, then OK is pressed.
void answerProperties(testing::ModalAnswers& answers, const std::function<void(TFrmPrnRDFProp&)>& fill) {
    // The answer fails with the window's class name if the window is not the properties dialog,
    // and Fill does not run.
    answers.add([fill](QWidget* window) {
        auto* dialog = qobject_cast<TFrmPrnRDFProp*>(window);
        ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
        fill(*dialog);
        dialog->btnOK->click();
    });
}

// Answers the password box with Password.
void answerPassword(testing::ModalAnswers& answers, const QString& password) {
    answers.add([password](QWidget* window) {
        window->findChild<QLineEdit*>("Editor")->setText(password);
        // Accept is called directly, so the password box is closed without any button being
        // clicked.
        qobject_cast<QDialog*>(window)->accept();
    });
}

class PreviewWindowTest : public ::testing::Test {
  protected:
    // The fixture prints to printed.pdf, fills three numbered pages, and shows the window
    // unmaximized at 800x572 so that zoom and layout stay the same between runs; it waits until
    // the window is active so that key clicks reach it.
    PreviewWindowTest() {
        link.SetPdfFile(tempPath("printed.pdf"));
        printer.SetTitle("Q1 report: (draft)");
        WriteNumberedPages(printer, 3);
        window.Prn->SetPrnPrinter(&printer);
        window.setWindowState(Qt::WindowNoState);
        window.resize(800, 572);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QString label() const { return window.lblPageN->text(); }
    QWidget* page() const { return window.Prn->viewport(); }

    void saveAs(const std::string& file, const std::function<void(TFrmPrnRDFProp&)>& more = {}) {
        // saveAs answers the properties dialog with the file name plus any extra settings, and
        // checks that the dialog was in fact shown and answered.
        testing::ModalAnswers answers;
        answerProperties(answers, [&](TFrmPrnRDFProp& dialog) {
            dialog.edtFileName->setText(QString::fromStdString(file));
            if (more) more(dialog);
        });
        window.SaveAs();
        EXPECT_TRUE(answers.allAnswered());
    }

    QtPrinterLink link{QtPrinterLink::Output::PdfFile};
    TPrnPrinter printer{link};
    TFrmPPrnPrev window;
};

// The window opens at 60% zoom; PageDown stops at page 3, the printer's page number follows the
// label, and three PageUps from page 2 stop at page 1.
TEST_F(PreviewWindowTest, PageDownAndPageUpTurnThePagesWithinTheReport) {
    EXPECT_EQ(label(), "Page 1 of 3");
    EXPECT_EQ(window.Prn->ZoomPercent(), 60u);
    QTest::keyClick(&window, Qt::Key_PageDown);
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(label(), "Page 3 of 3");
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(label(), "Page 3 of 3");
    EXPECT_EQ(printer.GetPageNumber(), 3);
    QTest::mouseClick(window.btnPrevious, Qt::LeftButton);
    EXPECT_EQ(label(), "Page 2 of 3");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&window, Qt::Key_PageUp);
    EXPECT_EQ(label(), "Page 1 of 3");
}

// A click on the label opens the PAGE number box, starting at the current page with a maximum of
// the page count; accepting 3 jumps there, and a cancelled second click leaves page 3.
TEST_F(PreviewWindowTest, AClickOnThePageLabelAsksWhichPageToGoTo) {
    testing::ModalAnswers answers;
    QSpinBox* asked = nullptr;
    answers.add([&](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "PAGE");
        asked = box->findChild<QSpinBox*>("Editor");
        EXPECT_EQ(asked->value(), 1);
        EXPECT_EQ(asked->maximum(), 3);
        asked->setValue(3);
        qobject_cast<QDialog*>(box)->accept();
    });
    QTest::mouseClick(window.lblPageN, Qt::LeftButton);
    EXPECT_EQ(label(), "Page 3 of 3");
    answers.cancel();
    QTest::mouseClick(window.lblPageN, Qt::LeftButton);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(label(), "Page 3 of 3");
}

TEST_F(PreviewWindowTest, AFittingZoomShowsItsPercentWhenTheTimerFires) {
    // A tick with no fitting zoom pending leaves the timer stopped; entry 6 starts the one-second
    // timer, and the tick that follows writes the fitted percent into the box.
    window.ZoomTimerTick();
    EXPECT_FALSE(window.ZoomTimer->isActive());
    emit window.cboZoom->activated(6);  // Fit To Width
    const unsigned fitted = window.Prn->ZoomPercent();
    EXPECT_NE(fitted, 60u);
    EXPECT_TRUE(window.ZoomTimer->isActive());
    EXPECT_EQ(window.ZoomTimer->interval(), 1000);
    window.ZoomTimerTick();
    EXPECT_EQ(window.cboZoom->currentText(), QString("%1%").arg(fitted));
    EXPECT_FALSE(window.ZoomTimer->isActive());
    emit window.cboZoom->activated(1);
    EXPECT_EQ(window.Prn->ZoomPercent(), 175u);
}

TEST_F(PreviewWindowTest, ATypedZoomTakesEffectOnEnterAndKeepsTheWindowOpen) {
    struct Case {
        const char* typed;
        unsigned zoom;
    };
    // "140%" is read with its percent sign, "abc" is ignored and leaves 140, and "2000" is clamped
    // to 1000.
    const Case cases[] = {{"135", 135}, {"140%", 140}, {"abc", 140}, {"2000", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window.cboZoom->setEditText(c.typed);
        window.cboZoom->lineEdit()->setFocus();
        QTest::keyClick(window.cboZoom->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(window.Prn->ZoomPercent(), c.zoom);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.cboZoom->count(), 9);  // nothing typed is added to the list
    }
}

TEST_F(PreviewWindowTest, TheZoomToolZoomsInAndOutAndTheHandToolPans) {
    // With the zoom tool, a left click adds 10 (60 to 70) and a right click takes 10 away.
    QTest::mouseClick(page(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(window.Prn->ZoomPercent(), 70u);
    EXPECT_EQ(window.cboZoom->currentText(), "70%");
    QTest::mouseClick(page(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(window.Prn->ZoomPercent(), 60u);

    QTest::mouseClick(window.btnHand, Qt::LeftButton);
    window.Prn->SetZoomPercent(200);
    window.Prn->SetScrollPosition(QPoint(300, 300));
    QTest::mousePress(page(), Qt::LeftButton, {}, QPoint(300, 300));
    // With the hand tool, dragging by (-50, -100) moves the scroll position by (+50, +100), from
    // (300, 300) to (350, 400).
    QTest::mouseMove(page(), QPoint(250, 200));
    QTest::mouseRelease(page(), Qt::LeftButton, {}, QPoint(250, 200));
    EXPECT_EQ(window.Prn->ScrollPosition(), QPoint(350, 400));  // the page follows the mouse
    QTest::mouseClick(page(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(window.Prn->ZoomPercent(), 200u);
}

// The properties dialog that the e-mail button opens is cancelled, and afterwards a click on the
// page leaves the zoom at 60.
TEST_F(PreviewWindowTest, AfterTheEmailButtonNeitherToolIsDown) {
    testing::ModalAnswers answers;
    answers.cancel();  // the properties dialog
    QTest::mouseClick(window.btnEmail, Qt::LeftButton);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_FALSE(window.btnZoom->isChecked());
    EXPECT_FALSE(window.btnHand->isChecked());
    QTest::mouseClick(page(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(window.Prn->ZoomPercent(), 60u);
}

TEST_F(PreviewWindowTest, UpAndDownGoToTheTopAndFootOfThePage) {
    window.Prn->SetZoomPercent(150);
    window.Prn->setFocus();
    // Down jumps to the foot, where the position is the scroll range's height less the control's
    // height; with the focus in the zoom edit, Down does not scroll.
    QTest::keyClick(window.Prn, Qt::Key_Down);
    const int foot = window.Prn->ScrollPosition().y();
    EXPECT_GT(foot, 0);
    EXPECT_EQ(foot, window.Prn->ScrollRange().height() - window.Prn->height());
    QTest::keyClick(window.Prn, Qt::Key_Up);
    EXPECT_EQ(window.Prn->ScrollPosition().y(), 0);
    window.cboZoom->lineEdit()->setFocus();
    QTest::keyClick(window.cboZoom->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(window.Prn->ScrollPosition().y(), 0);
}

// Rejecting the dialog writes no file; the proposed path is the temporary folder plus
// "Q1report.rdf", and the title and output mode start filled in.
TEST_F(PreviewWindowTest, SaveAsProposesAFileNamedAfterTheTitleInTheTemporaryFolder) {
    testing::ModalAnswers answers;
    answers.add([](QWidget* window) {
        auto* dialog = qobject_cast<TFrmPrnRDFProp*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->edtFileName->text().toStdString(), GetTempFolder() + "Q1report.rdf");
        EXPECT_EQ(dialog->edtTitle->text(), "Q1 report: (draft)");
        EXPECT_EQ(dialog->rgOutput->ItemIndex(), TFrmPrnRDFProp::omFile);
        dialog->reject();
    });
    window.SaveAs();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_FALSE(std::filesystem::exists(GetTempFolder() + "Q1report.rdf"));
}

TEST_F(PreviewWindowTest, ASavedDocumentOpensAgainWithItsPagesAndTitle) {
    const std::string file = tempPath("quarter.rdf");
    // Saved as "quarter" with no extension, the file becomes quarter.rdf; the printer's title is
    // changed before reopening so that the title must come from the file.
    saveAs(tempPath("quarter"), [](TFrmPrnRDFProp& dialog) { dialog.edtTitle->setText("First quarter"); });
    ASSERT_TRUE(std::filesystem::exists(file));

    printer.SetTitle("something else");
    testing::ModalAnswers answers;
    answers.chooseFile(QString::fromStdString(file));
    window.OpenDocument();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(printer.GetPageCount(), 3);
    EXPECT_EQ(label(), "Page 1 of 3");
    EXPECT_EQ(printer.GetTitle(), "First quarter");
}

// A cancelled open leaves an empty preview; a file that is not a report gives "Invalid File
// Format" and empties the two pages written just before.
TEST_F(PreviewWindowTest, ACancelledOrFailedOpenLeavesThePreviewEmpty) {
    testing::ModalAnswers answers;
    answers.cancel();
    window.OpenDocument();
    EXPECT_EQ(label(), "Page 0 of 0");
    EXPECT_EQ(printer.GetPageCount(), 0);

    WriteNumberedPages(printer, 2);
    const std::string notes = tempPath("notes.rdf");
    std::ofstream(notes) << "not a report";
    answers.chooseFile(QString::fromStdString(notes));
    answers.pressInMessageBox();
    window.OpenDocument();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_THAT(answers.messages(), ElementsAre("Invalid File Format"));
    EXPECT_EQ(label(), "Page 0 of 0");
}

// Saved encrypted with "tulip": the wrong password gives a message, a cancelled password box
// changes nothing and says nothing, and only the right password loads the three pages.
TEST_F(PreviewWindowTest, AnEncryptedDocumentOpensOnlyWithItsPassword) {
    const std::string file = tempPath("secret.rdf");
    saveAs(file, [](TFrmPrnRDFProp& dialog) {
        dialog.chkEncrypt->setChecked(true);
        dialog.edtPassword->setText("tulip");
        dialog.edtConfirm->setText("tulip");
    });
    testing::ModalAnswers answers;
    answers.chooseFile(QString::fromStdString(file));
    answerPassword(answers, "rose");
    answers.pressInMessageBox();
    window.OpenDocument();
    EXPECT_THAT(answers.messages(), ElementsAre("The password is not correct for this document."));
    EXPECT_EQ(label(), "Page 0 of 0");

    answers.chooseFile(QString::fromStdString(file));
    answers.cancel();  // the password box: nothing is opened, nothing said
    window.OpenDocument();
    EXPECT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(printer.GetPageCount(), 0);

    answers.chooseFile(QString::fromStdString(file));
    answerPassword(answers, "tulip");
    window.OpenDocument();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(label(), "Page 1 of 3");
}

TEST_F(PreviewWindowTest, TheEmailButtonSavesTheDocumentAndHandsItToTheMailProgram) {
    const testing::MailOpenerStandIn opener;
    opener.install(0);
    const std::string file = tempPath("mailed.rdf");
    testing::ModalAnswers answers;
    answerProperties(answers, [&](TFrmPrnRDFProp& dialog) {
        EXPECT_EQ(dialog.rgOutput->ItemIndex(), TFrmPrnRDFProp::omEmail);
        dialog.edtFileName->setText(QString::fromStdString(file));
    });
    // Ctrl+M starts e-mail: the properties dialog opens with the e-mail output chosen, and the
    // saved file is passed to the opener after --attach.
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THAT(opener.arguments(), ElementsAre("--attach", file));
}

TEST_F(PreviewWindowTest, MailProblemsAreShownWithTheirText) {
    struct Case {
        int status;
        int method;
        const char* message;
    };
    // Status 0 with the viewer method still fails because the installation file is missing; status
    // 3 from the opener gives the send failure.
    const Case cases[] = {
        {0, TFrmPrnRDFProp::omEmailWithViewer, "Leafview installation file not found."},
        {3, TFrmPrnRDFProp::omEmail, "Failed to send message."},
    };
    const testing::MailOpenerStandIn opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        opener.install(c.status);
        testing::ModalAnswers answers;
        answerProperties(answers, [&](TFrmPrnRDFProp& dialog) {
            dialog.edtFileName->setText(
                QString::fromStdString(tempPath("mailed-" + std::to_string(c.status))));
            dialog.rgOutput->SetItemIndex(c.method);
        });
        answers.pressInMessageBox();
        window.SaveAs();
        EXPECT_TRUE(answers.allAnswered());
        EXPECT_THAT(answers.messages(), ElementsAre(c.message));
    }
}

TEST_F(PreviewWindowTest, ThePrintButtonPrintsAndClosesTheWindow) {
    // Printing writes the three pages to the PDF, then hides the window with an Accepted result.
    QTest::mouseClick(window.btnPrint, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(testing::pdfPageCount(link.PdfFile()), 3);
}

TEST_F(PreviewWindowTest, APrintingErrorIsShownAndTheWindowStays) {
    // The folder "gone" does not exist, so writing fails; the error is shown and the window stays
    // open.
    link.SetPdfFile(tempPath("gone/printed.pdf"));
    testing::ModalAnswers answers;
    answers.pressInMessageBox();
    QTest::mouseClick(window.btnPrint, Qt::LeftButton);
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages().front().startsWith("Cannot write the PDF file"));
    EXPECT_TRUE(window.isVisible());
}

TEST(ShowPrintPreviewTest, ThePreviewLetsGoOfThePrinterWhenItCloses) {
    QtPrinterLink link(QtPrinterLink::Output::PdfFile);
    TPrnPrinter printer(link);
    WriteNumberedPages(printer, 2);
    testing::ModalAnswers answers;
    // ShowPrintPreview runs the window modally and maximized on the given printer; Esc closes it,
    // after which both of the printer's callbacks are cleared.
    answers.add([&](QWidget* window) {
        auto* preview = qobject_cast<TFrmPPrnPrev*>(window);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), "Print Preview");
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->Printer(), &printer);
        EXPECT_EQ(preview->lblPageN->text(), "Page 1 of 2");
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    ShowPrintPreview(printer);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_FALSE(printer.OnPagesChange);
    EXPECT_FALSE(printer.OnDestroy);
}

}  // namespace
}  // namespace tw
