/*
 * Passes each of a report's front-end requests to the matching dialog, window or helper, all over
 * the parent widget. The parent is held as a QPointer, so it reads null once the widget is gone.
 * QtReportProgressBar lets a report show and hide a form's progress bar without owning it.
 */
#include "print/desktop/desktop_report_front_end.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "lib/widgets/open_url.h"
#include "print/desktop/core/report_mail.h"
#include "print/desktop/print_commands.h"
#include "print/desktop/print_messages.h"
#include "print/desktop/print_options_dialog.h"
#include "print/desktop/print_preview_window.h"
#include "print/report/core/prn_report.h"

namespace tw {

// Runs the options dialog modally and returns the choice it ends with. The view button is disabled
// when PrintOpt is pShowOptionNoView. DefOptionButton puts the first focus on setup or print; any
// other value leaves the dialog's own focus.
OutputChoice DesktopReportFrontEnd::ShowOptions(TPrnReport& report) {
    TFrmPrnOptions dialog(parent_);
    dialog.SetReport(&report);
    dialog.SetReportTitle(QString::fromStdString(report.GetTitle()));
    dialog.btnView->setEnabled(report.PrintOpt != pShowOptionNoView);
    if (report.DefOptionButton == pSetup) {
        dialog.btnSetup->setFocus();
    } else if (report.DefOptionButton == pPrint) {
        dialog.btnPrint->setFocus();
    }
    dialog.exec();
    return dialog.Choice();
}

void DesktopReportFrontEnd::ShowPreview(TPrnReport& report) {
    ShowPrintPreview(report, parent_);
}

// Returns whatever PrintWithProgress reports for the job, with the parent as the owner of its
// windows.
bool DesktopReportFrontEnd::Print(TPrnReport& report) {
    return PrintWithProgress(report, parent_);
}

void DesktopReportFrontEnd::ShowInformation(const std::string& text) {
    ShowPrintMessage(parent_, QMessageBox::Information, QString::fromStdString(text));
}

void DesktopReportFrontEnd::OpenFile(const std::string& fileName) {
    OpenInDefaultProgram(parent_, fileName);
}

void DesktopReportFrontEnd::SendMail(const std::string& fileName, bool withViewer) {
    SendReportMail(fileName, withViewer);
}

QtReportProgressBar::QtReportProgressBar(QProgressBar* bar) : bar_(bar) {}

void QtReportProgressBar::Show() {
    if (bar_) bar_->setVisible(true);
}

// Hiding also puts the bar back to its minimum, so the next run starts from empty. A destroyed bar
// reads null through the QPointer and is left alone.
void QtReportProgressBar::Hide() {
    if (!bar_) return;
    bar_->setVisible(false);
    bar_->setValue(bar_->minimum());
}

}  // namespace tw
