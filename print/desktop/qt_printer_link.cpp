#include "print/desktop/qt_printer_link.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "print/engine/page_canvas.h"

namespace tw {

QtPrinterLink::QtPrinterLink() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    installed_ =
        !QPrinterInfo::availablePrinters().isEmpty() && printer_->outputFormat() == QPrinter::NativeFormat;
    if (installed_) {
        // The printable origin is the page origin, as on the metafile pages.
        printer_->setFullPage(false);
        const QPageLayout layout = printer_->pageLayout();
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
    return PrinterMetrics{dpi, dpi, paper.width(), paper.height(), printable.left(), printable.top()};
}

bool QtPrinterLink::SetOrientation(TPOrientation orientation) {
    if (!installed_) return false;
    return printer_->setPageOrientation(orientation == prtLandscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
}

std::optional<std::string> QtPrinterLink::Title() const {
    return printer_->docName().toStdString();
}

void QtPrinterLink::SetTitle(const std::string& title) {
    printer_->setDocName(QString::fromStdString(title));
}

bool QtPrinterLink::BeginJob() {
    if (!installed_) return false;
    auto job = std::make_unique<QPainter>();
    if (!job->begin(printer_.get())) return false;
    job_ = std::move(job);
    return true;
}

// The painter's units are the printer's pixels, the units the pages were laid out in.
void QtPrinterLink::PrintSheet(const QPicture& page) {
    PlayPage(*job_, page);
}

void QtPrinterLink::NewSheet() {
    printer_->newPage();
}

void QtPrinterLink::EndJob() {
    job_->end();
    job_.reset();
}

void QtPrinterLink::AbortJob() {
    printer_->abort();
    job_->end();
    job_.reset();
}

bool QtPrinterLink::JobActive() const {
    return job_ && job_->isActive();
}

int QtPrinterLink::Copies() const {
    return printer_->copyCount();
}

void QtPrinterLink::SetCopies(int copies) {
    printer_->setCopyCount(copies);
}

QtPrinterLink& SystemPrinter() {
    static QtPrinterLink printer;
    return printer;
}

}  // namespace tw
