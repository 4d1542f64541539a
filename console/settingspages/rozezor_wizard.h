#pragma once

#include <QDialog>
#include <string>

#include "console/settingspages/core/rozezor_session.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace tw {

class RadioGroup;

// The set-up wizard RozeZor: a welcome sheet, the two questions, the user's
// details and a summary. Finish stores the details and answers in user.dat and
// writes the answers into the session's settings document as its permissions
// allow; Cancel, Escape or closing the window changes nothing.
class TfrmRozeZor : public QDialog {
    Q_OBJECT

  public:
    TfrmRozeZor(RozeZorSession& session, QWidget* parent = nullptr);

    // True until Finish has completed.
    bool Cancelled() const { return cancelled_; }

    void btnBackClick();
    // Steps on, as the sheet shown says; on the last sheet, Finish.
    void btnNextClick();

    QStackedWidget* PC;
    QWidget* TSStart;
    QWidget* TSEasy;
    QWidget* TSUser;
    QWidget* TSFinish;
    RadioGroup* RGYouAre;
    RadioGroup* RGPref;
    QLineEdit* ebUser;
    QLineEdit* ebDepart;
    QLineEdit* ebEmail;
    QLineEdit* EbPhone;
    QLineEdit* EbCompany;
    QPlainTextEdit* MemLog;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* Button4;

  protected:
    void showEvent(QShowEvent* event) override;
    // The wizard goes, as on Cancel, when the window it belongs to closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildStart();
    void buildQuestions();
    void buildDetails();
    void buildSummary();
    void FormShow();
    void showSummary();
    void finish();
    UserRecord record() const;

    RozeZorSession& session_;
    bool cancelled_ = true;
    bool shownOnce_ = false;
};

// Runs the wizard over the console's copy of the settings document and the name
// of its file (the data folder's 10207.xml when empty). After Finish the whole
// document is saved to that file and every window is told the settings changed;
// the result is then the document's Root as the wizard left it, otherwise
// SettingsText. Throws EActionFailed when the text is no settings document (the
// wizard does not open) or the file cannot be written (it stays as it was).
std::string RunRozeZor(const std::string& settingsText, const std::string& settingsFileName);

}  // namespace tw
