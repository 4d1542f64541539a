#include "print/desktop/qt_printer_link.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/saved_file_mode.h"
#include "platform/unique_fd.h"
#include "print/engine/page_canvas.h"
#include "print/engine/print_errors.h"

namespace tw {

QtPrinterLink::QtPrinterLink(Output output)
    : output_(output), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    installed_ = output == Output::Printer && !QPrinterInfo::availablePrinters().isEmpty() &&
                 printer_->outputFormat() == QPrinter::NativeFormat;
    if (installed_) {
        useMinimumMargins();
    } else {
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
}

QtPrinterLink::~QtPrinterLink() {
    if (JobActive()) AbortJob();
}

// The printable origin is the page origin, as on the recorded pages.
void QtPrinterLink::useMinimumMargins() {
    printer_->setFullPage(false);
    const QPageLayout layout = printer_->pageLayout();
    printer_->setPageMargins(layout.minimumMargins(), layout.units());
}

void QtPrinterLink::AdoptSetup() {
    if (installed_) {
        useMinimumMargins();
    } else if (!printer_->outputFileName().isEmpty()) {
        pdfFile_ = printer_->outputFileName().toStdString();
    }
}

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
    // A PDF job sizes its sheets by the layout it is given (beginPdfJob).
    if (!installed_) return true;
    return printer_->setPageOrientation(orientation == prtLandscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
}

std::optional<std::string> QtPrinterLink::Title() const {
    return printer_->docName().toStdString();
}

void QtPrinterLink::SetTitle(const std::string& title) {
    printer_->setDocName(QString::fromStdString(title));
}

bool QtPrinterLink::BeginJob(const PrinterMetrics& layout) {
    jobError_.clear();
    sheetPending_ = false;
    if (!installed_) return beginPdfJob(layout);
    auto job = std::make_unique<QPainter>();
    if (!job->begin(printer_.get())) return false;
    job_ = std::move(job);
    return true;
}

// The sheets get the paper the pages were laid out on; the job writes a file of
// its own beside the PDF file, which takes the PDF file's name when the job ends.
// It is made private, then given the permissions of a file the person saves.
bool QtPrinterLink::beginPdfJob(const PrinterMetrics& layout) {
    if (pdfFile_.empty() || layout.dpiX <= 0 || layout.dpiY <= 0) return false;
    std::string part = pdfFile_ + ".part-XXXXXX";
    const platform::UniqueFd fd(mkostemp(part.data(), O_CLOEXEC));
    if (!fd.valid() || fchmod(fd.get(), platform::savedFileMode(pdfFile_)) != 0) {
        jobError_ = "Cannot write the PDF file " + pdfFile_ + ": " + std::strerror(errno);
        if (fd.valid()) std::remove(part.c_str());
        return false;
    }
    pdfPart_ = part;
    pdfLayout_ = layout;

    const double width = static_cast<double>(layout.paperWidth) / layout.dpiX;
    const double height = static_cast<double>(layout.paperHeight) / layout.dpiY;
    const bool landscape = width > height;
    const QPageSize paper(landscape ? QSizeF(height, width) : QSizeF(width, height), QPageSize::Inch);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdfPart_));
    printer_->setFullPage(true);
    printer_->setPageLayout(QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0)));
    auto job = std::make_unique<QPainter>();
    if (!job->begin(printer_.get())) {
        jobError_ = "Cannot write the PDF file " + pdfFile_;
        dropPdfPart();
        return false;
    }
    job_ = std::move(job);
    return true;
}

void QtPrinterLink::dropPdfPart() {
    if (!pdfPart_.empty()) std::remove(pdfPart_.c_str());
    pdfPart_.clear();
}

// The painter's units are the printer's pixels; pages written into a PDF file are
// scaled from the pixels they were laid out in.
void QtPrinterLink::PrintSheet(const QPicture& page) {
    if (sheetPending_) printer_->newPage();
    sheetPending_ = false;
    if (pdfPart_.empty()) {
        PlayPage(*job_, page);
        return;
    }
    const double scaleX = static_cast<double>(printer_->resolution()) / pdfLayout_.dpiX;
    const double scaleY = static_cast<double>(printer_->resolution()) / pdfLayout_.dpiY;
    job_->save();
    job_->scale(scaleX, scaleY);
    job_->translate(pdfLayout_.offsetX, pdfLayout_.offsetY);
    PlayPage(*job_, page);
    job_->restore();
}

// The sheet is started when something is printed on it, so that a job cancelled
// between sheets ends without a blank one.
void QtPrinterLink::NewSheet() {
    sheetPending_ = true;
}

void QtPrinterLink::EndJob() {
    job_->end();
    job_.reset();
    if (pdfPart_.empty()) return;
    const std::string part = pdfPart_;
    pdfPart_.clear();
    if (std::rename(part.c_str(), pdfFile_.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(part.c_str());
        throw EPagePrinter("Cannot write the PDF file " + pdfFile_ + ": " + reason);
    }
}

void QtPrinterLink::AbortJob() {
    printer_->abort();
    job_->end();
    job_.reset();
    dropPdfPart();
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
