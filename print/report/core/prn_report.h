#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lib/date_time.h"
#include "print/engine/font_description.h"
#include "print/engine/prn_printer.h"
#include "print/report/core/file_options.h"
#include "print/report/core/report_front_end.h"

namespace tw {

class ReportExport;
class TPrnStyle;
struct ExportRow;

// The report component: a paged printer with a standard page header, the output
// options dialog at the start of every run, outputs besides the page document (a
// report document file, HTML part files, CSV, an Excel workbook, plain text,
// e-mail of the report document) and the end-of-run choice between the preview
// and printing. The desktop's side of a run comes through a ReportFrontEnd.
//
// How a page prints through it:
//
//     DesktopReportFrontEnd frontEnd(page);          // print/desktop
//     TPrnReport report(SystemPrinter(), frontEnd);
//     report.SetOrientation(prtPortrait);
//     report.SetTitle("Breaks of May");
//     report.BeginReport();     // the options dialog; Cancel throws EAbort
//     // either draw on report.GetPageCanvas() inside the print area, from
//     // (GetLeftMarginPixels() + GetX(), GetTopMarginPixels() + GetY()), or:
//     report.SetTableFormat("<1|<1|>1|>1|>1");
//     report.BeginTable();
//     report.PrintRow("\"B\"Day|Type|Displayed|Ignored|Natural Break");
//     report.PrintRow("05/05/2026|Micropause|12|3|1");
//     report.EndDoc();          // export, report document, preview or print
//
// Run the calls inside the page's user action (RunUserAction): EAbort ends the
// action in silence, and a failed export throws EActionFailed with a message for
// the user. A run abandoned between BeginReport and EndDoc is dropped by
// StopReport; the next BeginReport also starts afresh.
class TPrnReport : public TPrnPrinter {
  public:
    TPrnReport(PrinterLink& printer, ReportFrontEnd& frontEnd);
    ~TPrnReport() override;

    TDefOptionButton DefOptionButton = pPrint;
    // After the header font is in place, before the standard header is written.
    TNotifyEvent OnGetHeaderFont;
    // When set, it writes the header instead of the standard one.
    TNotifyEvent OnCustomerHeader;
    TVettFontClass HeaderFont;  // Arial, 9
    TFileOptions FileOptions;
    TPrintOpt PrintOpt = pShowOptions;
    std::string SubHeading;
    std::string SubTitle;
    std::string Company;      // empty: the registered organisation, taken by the first header
    std::string RequestedBy;  // empty: the user's logon name, taken by the first header
    std::string SubTitle2;
    std::string SubDetailheading;
    std::string SubDetailheading2;
    std::string SubDetailheading3;
    std::string SubDetailheading4;
    bool MiniHTMLString = false;  // PrintRow prints nothing
    bool NoHeaders = false;       // no standard header on the pages of the page document
    ReportProgressBar* ProgBar = nullptr;
    // The row PrintPendingRow prints.
    std::string PendingRow;
    // The time the header is dated with.
    std::function<TDateTime()> Clock = Now;

    // Starts a run: the options (ShowOptions), the export file when one is chosen,
    // and the page document.
    void BeginReport();
    // The options of the run as PrintOpt asks: the dialog, whose export takes the
    // place of FileOptions' format, output and file, or print or preview straight
    // away. A cancelled dialog throws EAbort.
    void ShowOptions();
    // A line, or with the TokenSeparator a table row. A row may start with its own
    // table format in double quotes ("<1|>2") and then with its font style ("BU":
    // bold, italic, strike-out, underline); the style is back afterwards.
    void PrintRow(std::string text);
    void PrintPendingRow();
    // The standard header at the current position: company, date and page,
    // title and requester, then the sub-headings.
    void PrintReportHeader();
    // Ends a run without any output.
    void StopReport();
    // Back to a page document with no file: pages and the run's sub-headings gone.
    void ResetOutputs();

    // Finishes the run: the export file is put in place (and opened for foView),
    // or the report document written (and e-mailed), or the pages previewed or
    // printed as chosen; then ResetOutputs.
    void EndDoc() override;
    int NewLine() override;
    int NewPage() override;
    void NewLines(int count) override;
    void Write(const std::string& text) override;
    void WriteLn(const std::string& text) override;
    void WriteRow(const std::string& text) override;
    void BeginTable() override;
    void EndTable() override;
    void SetCanvasFont(const TVettFontClass& font) override;

  protected:
    void PrintHeader() override;

  private:
    void takeOutputChoice(const OutputChoice& chosen);
    std::unique_ptr<ReportExport> makeExport();
    void writeStandardHeader();
    int advanceLine();
    ExportRow exportRow(const std::string& text);

    ReportFrontEnd& frontEnd_;
    std::unique_ptr<ReportExport> export_;  // the run's export; none for a page document
    bool madeUpName_ = false;               // the export went to a name of our own choosing
    std::unique_ptr<TPrnStyle> style_;
    bool inTable_ = false;
    int outputChoice_ = 0;  // 0 view, 1 print, 2 cancel
};

}  // namespace tw
