#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print/engine/printer_link.h"

class QPainter;
class QPrinter;

namespace tw {

// The desktop's default printer. Without an installed printer Metrics and
// SetOrientation fail and no job starts; the job title is kept all the same.
class QtPrinterLink : public PrinterLink {
  public:
    QtPrinterLink();
    ~QtPrinterLink() override;

    std::optional<PrinterMetrics> Metrics() const override;
    bool SetOrientation(TPOrientation orientation) override;
    std::optional<std::string> Title() const override;
    void SetTitle(const std::string& title) override;
    bool BeginJob() override;
    void PrintSheet(const QPicture& page) override;
    void NewSheet() override;
    void EndJob() override;
    void AbortJob() override;
    bool JobActive() const override;
    int Copies() const override;
    void SetCopies(int copies) override;

    // For the print set-up windows, which edit the printer's own settings.
    QPrinter& Printer() { return *printer_; }

  private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> job_;
    bool installed_ = false;
};

// The process's printer, made on first use (a Qt application must exist) and
// shared by every document, as the job title is. Documents meant for paper are
// built over it: TPrnPrinter printer(SystemPrinter()).
QtPrinterLink& SystemPrinter();

}  // namespace tw
