#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPrinter;
class QToolButton;

namespace tw {

class PrinterLink;

// The DiagnosticReport text before it is sent: read-only, unwrapped, with Save (as
// a text file) and Print (through the print engine).
class TfrmPreview : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmPreview(QWidget* parent = nullptr);

    // Replaces the text by Lines.
    void SetReportLines(const std::vector<std::string>& lines);
    // The text's lines as shown.
    std::vector<std::string> ReportLines() const;

    // Asks for a file (in the documents folder, as the print windows do) and writes
    // the lines to it, one a line; a file that cannot be written is named in a
    // warning and nothing else is changed.
    void btnSaveClick();
    // Asks for the printer, then prints the text (or its selection) under the job
    // title "Orvane Diagnostics Report"; without a printer, into the PDF file named
    // in the dialog.
    void btnPrintClick();
    void btnCloseClick() { close(); }

  protected:
    // The save dialog: the chosen file, empty when cancelled.
    virtual QString askSaveFileName();
    // The print dialog on Printer; false when cancelled.
    virtual bool askPrinter(QPrinter& printer, bool& selectionOnly, int& fromPage, int& toPage);
    // The printer the pages go to.
    virtual PrinterLink& printer();
    virtual void showWarning(const QString& text);

  private:
    QToolButton* btnSave_;
    QToolButton* btnPrint_;
    QToolButton* btnClose_;
    QPlainTextEdit* report_;
};

// Writes Lines (each followed by a line break) to File, replacing it as a whole,
// with the permissions of a file the person saves; false, with the reason, when
// it could not.
bool SaveReportText(const std::string& file, const std::vector<std::string>& lines, std::string* error);

// Prints Lines on Printer as one document titled Title, pages FromPage to ToPage
// (0: open end). Throws the print engine's error when it cannot print.
void PrintReportText(PrinterLink& printer, const std::vector<std::string>& lines, const std::string& title,
                     unsigned fromPage = 0, unsigned toPage = 0);

}  // namespace tw
