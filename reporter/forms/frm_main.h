#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "reporter/sysnote/core/report_road.h"
#include "reporter/sysnote/core/sysnote_texts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tw {

class BusyIndicator;
class TfrmPreview;
class TVettHyperLabel;

// Sysnote's window: the user's contact details and notes, the progress of the
// build and the send, Preview, Send and Close. The report's road runs beside it
// (TReportRoad); the form only shows it and hands it the user's texts.
class TFrmMain : public QWidget {
    Q_OBJECT

  public:
    // Prepares the road and starts the build; Created tells whether it could.
    explicit TFrmMain(ReportRoadSetup setup, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // False when the report builder could not be made: CreateError says why and
    // the program ends with code 1.
    bool Created() const { return created_; }
    const std::string& CreateError() const { return createError_; }
    TReportRoad& Road() { return *road_; }

    void btnSendClick();
    void btnPreviewClick();
    // Saves the user's details to qDRep.ini, stops a running build and closes.
    void btnCloseClick();
    void lnkPrivacyClick();

    // The preview's text: the same composition the send makes.
    void FillPreview(TfrmPreview& preview) const;

    void ShowBuildState(bool busy);
    void ShowSendState(bool busy);

  protected:
    // A close by the title bar hides the form and lets it go, saving nothing.
    void closeEvent(QCloseEvent* event) override;
    virtual void showPreview(TfrmPreview& preview);
    virtual void showWarning(const QString& text);

  private:
    void buildControls();
    QLineEdit* detailEdit(std::string_view name);
    void onPhase(int phase, bool begins);
    std::string notes() const;

    std::unique_ptr<TReportRoad> road_;
    bool created_ = false;
    std::string createError_;

    // txtName, txtCompany, txtEmail and txtPhone, in the order of the header's details.
    std::array<QLineEdit*, sysnote::kUserDetails.size()> detailEdits_{};
    QPlainTextEdit* memNotes_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    BusyIndicator* imgRunning_ = nullptr;
    QPushButton* btnPreview_ = nullptr;
    QPushButton* btnSend_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    TVettHyperLabel* lnkPrivacy_ = nullptr;
};

}  // namespace tw
