#include "print/engine/tests/fake_printer.h"

#include <utility>

namespace tw {

std::optional<PrinterMetrics> FakePrinter::Metrics() const {
    if (!portrait_ || orientation_ == prtPortrait) return portrait_;
    PrinterMetrics landscape = *portrait_;
    std::swap(landscape.paperWidth, landscape.paperHeight);
    std::swap(landscape.offsetX, landscape.offsetY);
    std::swap(landscape.dpiX, landscape.dpiY);
    return landscape;
}

bool FakePrinter::SetOrientation(TPOrientation orientation) {
    if (!portrait_) return false;
    orientation_ = orientation;
    return true;
}

PrinterMetrics A4At600Dpi() {
    return PrinterMetrics{600, 600, 4960, 7016, 94, 94};
}

}  // namespace tw
