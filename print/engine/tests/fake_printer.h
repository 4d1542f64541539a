#pragma once

#include <optional>
#include <string>
#include <vector>

#include "print/engine/printer_link.h"

namespace tw {

// A printer for tests: either none at all (the engine's fallback geometry) or one
// with the given metrics. Landscape swaps the paper's sides and offsets; without
// metrics it is refused unless takesOrientation is set, as a printer that writes
// a file takes it. Print jobs
// are written down: "begin", the first text of every sheet printed, "new sheet",
// "end" or "abort".
class FakePrinter : public PrinterLink {
  public:
    FakePrinter() = default;
    explicit FakePrinter(const PrinterMetrics& metrics) : portrait_(metrics) {}

    std::optional<PrinterMetrics> Metrics() const override;
    bool SetOrientation(TPOrientation orientation) override;
    std::optional<std::string> Title() const override { return title_; }
    void SetTitle(const std::string& title) override { title_ = title; }
    bool BeginJob(const PrinterMetrics& layout) override;
    void PrintSheet(const QPicture& page) override;
    void NewSheet() override { job.push_back("new sheet"); }
    void EndJob() override;
    void AbortJob() override;
    bool JobActive() const override { return jobActive_; }
    int Copies() const override { return copies_; }
    void SetCopies(int copies) override { copies_ = copies; }

    std::vector<std::string> job;
    std::vector<int> copiesWhilePrinting;
    PrinterMetrics jobLayout;       // what the last job was told of its pages
    int failOnSheet = 0;            // the sheet (1-based) whose printing fails; 0 none
    bool takesOrientation = false;  // without metrics: as a printer that writes a file

  private:
    std::optional<PrinterMetrics> portrait_;
    TPOrientation orientation_ = prtPortrait;
    std::string title_;
    bool jobActive_ = false;
    int copies_ = 1;
    int sheets_ = 0;
};

// A 600 dpi A4 printer with 4 mm (94 pixels) unprintable margins.
PrinterMetrics A4At600Dpi();

}  // namespace tw
