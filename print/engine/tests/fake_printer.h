#pragma once

#include <optional>
#include <string>

#include "print/engine/printer_link.h"

namespace tw {

// A printer for tests: either none at all (the engine's fallback geometry) or one
// with the given metrics. Landscape swaps the paper's sides and offsets.
class FakePrinter : public PrinterLink {
  public:
    FakePrinter() = default;
    explicit FakePrinter(const PrinterMetrics& metrics) : portrait_(metrics) {}

    std::optional<PrinterMetrics> Metrics() const override;
    bool SetOrientation(TPOrientation orientation) override;
    std::optional<std::string> Title() const override { return title_; }
    void SetTitle(const std::string& title) override { title_ = title; }

  private:
    std::optional<PrinterMetrics> portrait_;
    TPOrientation orientation_ = prtPortrait;
    std::string title_;
};

// A 600 dpi A4 printer with 4 mm (94 pixels) unprintable margins.
PrinterMetrics A4At600Dpi();

}  // namespace tw
