#pragma once

#include <QDialog>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace tw {

class TPrnReport;

// The "Report Print Options" dialog a report shows at the start of a run: View
// (the preview), Print, Cancel, the print set-up, and the exports to a CSV file or
// an Excel workbook, which set the report's FileOptions. Esc and Cancel give
// choice 2; a dialog closed by its window frame keeps choice 0, View.
class TFrmPrnOptions : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmPrnOptions(QWidget* parent = nullptr);

    // The report the dialog serves; its printer names the printer label.
    void SetReport(TPrnReport* report);
    // 0 view, 1 print, 2 cancel.
    int Choice() const { return choice_; }

    QLabel* lblReport;
    QLabel* lblTitle;
    QLabel* lblPrinterCaption;
    QLabel* imgPrinter;
    QLabel* lblPrinter;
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
    // Asks for the export file; the chosen name with Extension, or empty when the
    // user gave none.
    std::string chooseExportFile(const QString& caption, const QString& filter, const char* extension);

    TPrnReport* report_ = nullptr;
    int choice_ = 0;
};

}  // namespace tw
