#pragma once

#include <QDialog>
#include <string>

#include "print/desktop/eliding_label.h"
#include "print/report/core/file_options.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace tw {

class TPrnReport;

// The "Report Print Options" dialog a report shows at the start of a run: View
// (the preview), Print, Cancel, the print set-up, and the exports to a CSV file or
// an Excel workbook, which its choice carries. Esc and Cancel give choice 2; a
// dialog closed by its window frame keeps choice 0, View. It names the
// report and where printing goes: the printer, or without one the PDF file; it
// widens for long names up to a limit and beyond it shows them cut short.
class TFrmPrnOptions : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmPrnOptions(QWidget* parent = nullptr);

    // The report the dialog serves; its printer names the printer label.
    void SetReport(TPrnReport* report);
    // The report's title, shown beside "Report :" with all of it as the hint.
    void SetReportTitle(const QString& title);
    // 0 view, 1 print, 2 cancel, with the export chosen if any.
    const OutputChoice& Choice() const { return choice_; }

    QLabel* lblReport;
    ElidingLabel* lblTitle;
    QLabel* lblPrinterCaption;
    QLabel* imgPrinter;
    ElidingLabel* lblPrinter;
    QPushButton* btnView;
    QPushButton* btnPrint;
    QPushButton* btnSetup;
    QPushButton* btnCancel;
    QMenu* mnuSetup;
    QAction* actPrintSetup;
    QAction* actExportCsv;
    QAction* actExportExcel;

    // The set-up menu's commands; the printer label's click runs PrintSetup too.
    void PrintSetup();
    void ExportToCsv();
    void ExportToExcel();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void choose(int choice);
    void showPrinterName();
    void fitToNames();
    // Asks for the export file; the chosen name with Extension, or empty when the
    // user gave none.
    std::string chooseExportFile(const QString& caption, const QString& filter, const char* extension);

    TPrnReport* report_ = nullptr;
    OutputChoice choice_;
};

}  // namespace tw
