/*
 * Test printer that reports its metrics turned for landscape, accepts a job only when it has
 * metrics, and appends each job step to job so a test can compare the whole sequence. Sheets are
 * counted per job so that failOnSheet can make a chosen sheet throw.
 */
#include "print/engine/tests/fake_printer.h"

#include <QPicture>
#include <stdexcept>
#include <utility>

#include "print/engine/tests/page_recorder.h"

namespace tw {

std::optional<PrinterMetrics> FakePrinter::Metrics() const {
    // No metrics means no printer, so nullopt is returned whatever the orientation.
    if (!portrait_ || orientation_ == prtPortrait) return portrait_;
    PrinterMetrics landscape = *portrait_;
    std::swap(landscape.paperWidth, landscape.paperHeight);
    std::swap(landscape.offsetX, landscape.offsetY);
    std::swap(landscape.dpiX, landscape.dpiY);
    return landscape;
}

bool FakePrinter::SetOrientation(TPOrientation orientation) {
    // A printer with metrics accepts any orientation; one without accepts it only when
    // takesOrientation is set.
    if (!portrait_ && !takesOrientation) return false;
    orientation_ = orientation;
    return true;
}

bool FakePrinter::BeginJob(const PrinterMetrics& layout) {
    if (!portrait_) return false;
    jobLayout = layout;
    job.push_back("begin");
    jobActive_ = true;
    // The sheet count restarts for each job, so failOnSheet refers to a sheet within the current
    // job.
    sheets_ = 0;
    return true;
}

void FakePrinter::PrintSheet(const QPicture& page) {
    // The count is raised before the check, so failOnSheet 1 fails the very first sheet, and a
    // failed sheet records neither copies nor text.
    if (++sheets_ == failOnSheet) throw std::runtime_error("the printer is out of paper");
    copiesWhilePrinting.push_back(copies_);
    const RecordedPage recorded = ReplayPage(page);
    job.push_back(recorded.texts.empty() ? "blank" : recorded.texts.front().text);
}

void FakePrinter::EndJob() {
    job.push_back("end");
    jobActive_ = false;
}

void FakePrinter::AbortJob() {
    job.push_back("abort");
    jobActive_ = false;
}

PrinterMetrics A4At600Dpi() {
    return PrinterMetrics{600, 600, 4960, 7016, 94, 94};
}

}  // namespace tw
