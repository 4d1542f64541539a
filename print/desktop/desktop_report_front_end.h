#pragma once

#include <QPointer>
#include <QWidget>

#include "print/report/core/report_front_end.h"

class QProgressBar;

namespace tw {

// A report run's desktop: the options dialog (TFrmPrnOptions), the preview
// window, printing with its progress window, message boxes, the desktop's program
// for a written file (with a word when there is none) and the mail program; all
// over Parent.
class DesktopReportFrontEnd : public ReportFrontEnd {
  public:
    explicit DesktopReportFrontEnd(QWidget* parent = nullptr) : parent_(parent) {}

    OutputChoice ShowOptions(TPrnReport& report) override;
    void ShowPreview(TPrnReport& report) override;
    bool Print(TPrnReport& report) override;
    void ShowInformation(const std::string& text) override;
    void OpenFile(const std::string& fileName) override;
    void SendMail(const std::string& fileName, bool withViewer) override;

  private:
    QPointer<QWidget> parent_;
};

// A form's progress bar as a report's ProgBar; a bar that is gone is left alone.
class QtReportProgressBar : public ReportProgressBar {
  public:
    explicit QtReportProgressBar(QProgressBar* bar);

    void Show() override;
    void Hide() override;

  private:
    QPointer<QProgressBar> bar_;
};

}  // namespace tw
