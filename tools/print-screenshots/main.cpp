// Photographs the print windows as people see them, on a display (run it under
// Xvfb): the preview window over a two-page report, the RDF Properties dialog,
// the Print Progress window and the Report Print Options dialog.
//   print-screenshots <output folder>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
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

namespace {

void settle() {
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget& window, const std::string& folder, const char* name) {
    window.show();
    window.raise();
    settle();
    const std::string file = folder + "/" + name;
    if (!window.grab().save(QString::fromStdString(file), "PNG")) {
        std::fprintf(stderr, "print-screenshots: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    window.hide();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: print-screenshots <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    QApplication application(argc, argv);
    application.setApplicationDisplayName("Deskwise");
    tw::QtPrinterLink paper(tw::QtPrinterLink::Output::PdfFile);
    tw::TPrnPrinter report(paper);
    tw::WriteBreakReport(report, 2);
    bool saved = true;

    tw::TFrmPPrnPrev preview;
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1000, 760);
    preview.Prn->SetPrnPrinter(&report);
    saved &= save(preview, folder, "print-preview.png");
    preview.Prn->SetPrnPrinter(nullptr);

    tw::TFrmPrnRDFProp properties;
    properties.SetFileName(tw::ProposedDocumentName(tw::GetTempFolder(), report.GetTitle()));
    properties.SetDocumentTitle(report.GetTitle());
    saved &= save(properties, folder, "print-rdf-properties.png");

    tw::TFrmPPrnProgress progress;
    progress.setWindowTitle(QString::fromStdString(report.GetTitle()));
    progress.lblStatus->setText("Sending Pages To Printer");
    progress.lblPageNumber->setText("Page 2 of 2 x 2 Copies");
    progress.ProgBar->setMaximum(4);
    progress.ProgBar->setValue(3);
    saved &= save(progress, folder, "print-progress.png");

    // As the break analysis opens it on a desk without a printer, as most are.
    tw::DesktopReportFrontEnd frontEnd;
    tw::TPrnReport analysis(paper, frontEnd);
    tw::TFrmPrnOptions options;
    options.SetReport(&analysis);
    options.SetReportTitle("Micropauses and Exercise Breaks  for Selected Month March 2026 ");
    options.btnPrint->setFocus();
    saved &= save(options, folder, "print-options.png");
    return saved ? 0 : 1;
}
