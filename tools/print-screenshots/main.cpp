// Photographs the print windows as people see them, on a display (run it under
// Xvfb): the preview window over a two-page report, the RDF Properties dialog,
// the Print Progress window and the Report Print Options dialog.
//   print-screenshots <output folder>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <string>

#include "lib/files.h"
#include "print/desktop/core/document_names.h"
#include "print/desktop/core/tests/sample_reports.h"
#include "print/desktop/desktop_report_front_end.h"
#include "print/desktop/document_properties_dialog.h"
#include "print/desktop/print_options_dialog.h"
#include "print/desktop/print_preview_control.h"
#include "print/desktop/print_preview_window.h"
#include "print/desktop/print_progress_window.h"
#include "print/desktop/qt_printer_link.h"
#include "print/engine/prn_printer.h"
#include "print/report/core/prn_report.h"
#include "tools/screenshot-kit/screenshot_kit.h"

namespace {

bool photographPrintWindows(const std::string& folder) {
    QApplication::setApplicationDisplayName("Deskwise");
    tw::QtPrinterLink paper(tw::QtPrinterLink::Output::PdfFile);
    tw::TPrnPrinter report(paper);
    tw::WriteBreakReport(report, 2);
    bool saved = true;

    tw::TFrmPPrnPrev preview;
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1000, 760);
    preview.Prn->SetPrnPrinter(&report);
    saved = tw::SaveWindow(preview, folder + "/print-preview.png") && saved;
    preview.Prn->SetPrnPrinter(nullptr);

    tw::TFrmPrnRDFProp properties;
    properties.SetFileName(tw::ProposedDocumentName(tw::GetTempFolder(), report.GetTitle()));
    properties.SetDocumentTitle(report.GetTitle());
    saved = tw::SaveWindow(properties, folder + "/print-rdf-properties.png") && saved;

    tw::TFrmPPrnProgress progress;
    progress.setWindowTitle(QString::fromStdString(report.GetTitle()));
    progress.lblStatus->setText("Sending Pages To Printer");
    progress.lblPageNumber->setText("Page 2 of 2 x 2 Copies");
    progress.ProgBar->setMaximum(4);
    progress.ProgBar->setValue(3);
    saved = tw::SaveWindow(progress, folder + "/print-progress.png") && saved;

    // As the break analysis opens it on a desk without a printer, as most are.
    tw::DesktopReportFrontEnd frontEnd;
    tw::TPrnReport analysis(paper, frontEnd);
    tw::TFrmPrnOptions options;
    options.SetReport(&analysis);
    options.SetReportTitle("Micropauses and Exercise Breaks  for Selected Month March 2026 ");
    options.btnPrint->setFocus();
    saved = tw::SaveWindow(options, folder + "/print-options.png") && saved;
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    return tw::RunScreenshotTool(argc, argv, {"output folder"},
                                 [](const std::vector<std::string>& arguments, const std::string&) {
                                     return photographPrintWindows(arguments[0]);
                                 });
}
