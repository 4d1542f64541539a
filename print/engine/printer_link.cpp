/*
 * Adapts QPrinter to PrinterLink for the system printer, through one shared instance. The link
 * counts as installed only when Qt lists a printer and the output is native; otherwise Metrics and
 * SetOrientation report failure, so the engine falls back to its fixed paper.
 */
#include "print/engine/printer_link.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace tw {

QtPrinterLink::QtPrinterLink() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    installed_ =
        !QPrinterInfo::availablePrinters().isEmpty() && printer_->outputFormat() == QPrinter::NativeFormat;
    if (installed_) {
        // The printable origin is the page origin, as on the metafile pages.
        printer_->setFullPage(false);
        const QPageLayout layout = printer_->pageLayout();
        // Setting the margins to the printer's minimum makes the paint rectangle equal the
        // printable area, which Metrics reports as the offsets.
        printer_->setPageMargins(layout.minimumMargins(), layout.units());
    }
}

QtPrinterLink::~QtPrinterLink() = default;

std::optional<PrinterMetrics> QtPrinterLink::Metrics() const {
    if (!installed_ || !printer_->isValid()) return std::nullopt;
    const int dpi = printer_->resolution();
    if (dpi <= 0) return std::nullopt;
    const QPageLayout layout = printer_->pageLayout();
    const QRect paper = layout.fullRectPixels(dpi);
    const QRect printable = layout.paintRectPixels(dpi);
    // Both resolution fields take the single resolution that QPrinter reports.
    return PrinterMetrics{dpi, dpi, paper.width(), paper.height(), printable.left(), printable.top()};
}

bool QtPrinterLink::SetOrientation(TPOrientation orientation) {
    if (!installed_) return false;
    return printer_->setPageOrientation(orientation == prtLandscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
}

std::optional<std::string> QtPrinterLink::Title() const {
    // The title is read and written even without an installed printer.
    return printer_->docName().toStdString();
}

void QtPrinterLink::SetTitle(const std::string& title) {
    printer_->setDocName(QString::fromStdString(title));
}

PrinterLink& SystemPrinter() {
    // The function-local static is built on the first call and shared by every later one.
    static QtPrinterLink printer;
    return printer;
}

}  // namespace tw
