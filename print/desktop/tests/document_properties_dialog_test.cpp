// The RDF Properties dialog: what OK accepts and what keeps it open, the results
// it gives, and its keys.
#include "print/desktop/document_properties_dialog.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "lib/widgets/radio_group.h"
#include "print/desktop/tests/gui_test_support.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::tempPath;

// Each test gets a fresh dialog, shown and exposed before it starts, so focus and mouse clicks
// reach its controls.
class PropertiesDialogTest : public ::testing::Test {
  protected:
    PropertiesDialogTest() {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Presses OK; a warning or question that comes up gets the answer Reply.
    QStringList pressOK(const QString& reply = "OK") {
        // The answers must be queued before the click: a warning or question opened by OK runs its
        // own modal loop, and the click does not return until the ModalAnswers timer answers it
        // from inside that loop.
        testing::ModalAnswers answers;
        answers.pressInMessageBox(reply);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        // The texts of the boxes that came up, in the order they appeared; empty when OK raised
        // none.
        return answers.messages();
    }

    TFrmPrnRDFProp dialog;
};

TEST_F(PropertiesDialogTest, EncryptionNeedsAPasswordConfirmedTheSame) {
    struct Case {
        const char* password;
        const char* confirmation;
        const char* warning;
    };
    // Each case must raise exactly one warning; an empty password fails as missing before the
    // confirmation is compared, and any mismatch, an empty confirmation included, fails as a
    // confirmation error.
    const Case cases[] = {
        {"", "", "A password is required."},
        {"tulip", "tulp", "Password confirmation fail. Please re-enter the passwords."},
        {"tulip", "", "Password confirmation fail. Please re-enter the passwords."},
    };
    dialog.edtFileName->setText(QString::fromStdString(tempPath("report")));
    dialog.chkEncrypt->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        dialog.edtPassword->setText(c.password);
        dialog.edtConfirm->setText(c.confirmation);
        // After a rejected OK the dialog stays open and has no output file, so the next case runs
        // against the same dialog.
        EXPECT_THAT(pressOK(), ElementsAre(c.warning));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_THAT(dialog.OutputFile(), IsEmpty());
    }
    // The password is still "tulip" from the last case, so matching the confirmation is all that
    // is left for OK to accept.
    dialog.edtConfirm->setText("tulip");
    EXPECT_THAT(pressOK(), IsEmpty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.EncryptDocument());
    EXPECT_EQ(dialog.DocumentKey(), "tulip");
}

TEST_F(PropertiesDialogTest, AFileNameIsRequiredWhateverTheOutput) {
    for (int method : {TFrmPrnRDFProp::omFile, TFrmPrnRDFProp::omEmail, TFrmPrnRDFProp::omEmailWithViewer}) {
        SCOPED_TRACE(method);
        dialog.SetOutputMethod(method);
        // A name of spaces only counts as empty, whatever the output method.
        for (const char* name : {"", "   "}) {
            dialog.edtFileName->setText(name);
            EXPECT_THAT(pressOK(), ElementsAre("File name is required"));
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(PropertiesDialogTest, TheResultsTakeTheEntriesAndTheDocumentExtension) {
    dialog.edtTitle->setText("First quarter");
    dialog.edtAuthor->setText("Sam");
    // The extension is replaced: quarter.txt comes out as quarter.rdf.
    dialog.edtFileName->setText(QString::fromStdString(tempPath("quarter.txt")));
    dialog.rgOutput->SetItemIndex(TFrmPrnRDFProp::omEmailWithViewer);
    // A password typed with encryption left unchecked is ignored: no encryption and an empty key.
    dialog.edtPassword->setText("typed but not used");
    EXPECT_THAT(pressOK(), IsEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.OutputFile(), tempPath("quarter.rdf"));
    EXPECT_EQ(dialog.DocumentTitle(), "First quarter");
    EXPECT_EQ(dialog.DocumentAuthor(), "Sam");
    EXPECT_EQ(dialog.OutputMethod(), TFrmPrnRDFProp::omEmailWithViewer);
    EXPECT_FALSE(dialog.EncryptDocument());
    EXPECT_THAT(dialog.DocumentKey(), IsEmpty());
    EXPECT_EQ(dialog.edtTitle->maxLength(), 30);
}

TEST_F(PropertiesDialogTest, OverwritingTheDocumentFileIsAskedFirst) {
    // notes.txt exists but notes.rdf does not, which the second half relies on.
    std::ofstream(tempPath("report.rdf")) << "an older report";
    std::ofstream(tempPath("notes.txt")) << "notes";
    // The name asked about is the one written: report becomes report.rdf.
    dialog.edtFileName->setText(QString::fromStdString(tempPath("report")));
    // "No" keeps the dialog open with no result; "Yes" accepts and keeps report.rdf as the output.
    EXPECT_THAT(pressOK("No"), ElementsAre("Overwrite existing file?"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_THAT(dialog.OutputFile(), IsEmpty());
    EXPECT_THAT(pressOK("Yes"), ElementsAre("Overwrite existing file?"));
    EXPECT_EQ(dialog.OutputFile(), tempPath("report.rdf"));

    // Shown again because the accepted OK hid it.
    dialog.show();
    dialog.edtFileName->setText(QString::fromStdString(tempPath("notes.txt")));
    EXPECT_THAT(pressOK(), IsEmpty());  // notes.rdf is new
    EXPECT_EQ(dialog.OutputFile(), tempPath("notes.rdf"));
}

TEST_F(PropertiesDialogTest, CancelWritesNothing) {
    dialog.edtFileName->setText(QString::fromStdString(tempPath("report")));
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_THAT(dialog.OutputFile(), IsEmpty());
}

TEST_F(PropertiesDialogTest, EnterMovesToTheNextFieldAndTheCheckBoxEnablesThePasswordLabels) {
    // Before the box is checked the password labels are disabled while the password edit itself
    // stays enabled.
    EXPECT_FALSE(dialog.lblPassword->isEnabled());
    EXPECT_FALSE(dialog.lblConfirm->isEnabled());
    EXPECT_TRUE(dialog.edtPassword->isEnabled());
    dialog.edtTitle->setFocus();
    QTest::keyClick(dialog.edtTitle, Qt::Key_Return);
    EXPECT_TRUE(dialog.edtAuthor->hasFocus());
    QTest::keyClick(dialog.edtAuthor, Qt::Key_Enter);
    EXPECT_TRUE(dialog.chkEncrypt->hasFocus());
    QTest::keyClick(dialog.chkEncrypt, Qt::Key_Space);
    // Return on the check box moves focus on rather than accepting the dialog, which is why it is
    // still visible.
    QTest::keyClick(dialog.chkEncrypt, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.lblPassword->isEnabled());
    EXPECT_TRUE(dialog.lblConfirm->isEnabled());
    EXPECT_TRUE(dialog.edtPassword->hasFocus());
}

}  // namespace
}  // namespace tw
