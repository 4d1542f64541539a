#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print/engine/print_types.h"

class QPrinter;

namespace tw {

// What the engine reads of a printer, in its device pixels.
struct PrinterMetrics {
    int dpiX = 300;
    int dpiY = 300;
    int paperWidth = 0;
    int paperHeight = 0;
    int offsetX = 0;  // unprintable margin at the left (and, by symmetry, the right)
    int offsetY = 0;  // unprintable margin at the top (and the bottom)
};

// The printer a document is laid out for. Every request may fail as a printer that
// is missing or unreachable does; the engine then uses its fixed fallback geometry.
class PrinterLink {
  public:
    virtual ~PrinterLink() = default;

    virtual std::optional<PrinterMetrics> Metrics() const = 0;
    // False when the printer refused the change.
    virtual bool SetOrientation(TPOrientation orientation) = 0;
    virtual std::optional<std::string> Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
};

// The desktop's default printer. Without an installed printer Metrics and
// SetOrientation fail; the job title is kept all the same.
class QtPrinterLink : public PrinterLink {
  public:
    QtPrinterLink();
    ~QtPrinterLink() override;

    std::optional<PrinterMetrics> Metrics() const override;
    bool SetOrientation(TPOrientation orientation) override;
    std::optional<std::string> Title() const override;
    void SetTitle(const std::string& title) override;

    QPrinter& Printer() { return *printer_; }

  private:
    std::unique_ptr<QPrinter> printer_;
    bool installed_ = false;
};

// The process's printer, made on first use (a Qt GUI application must exist) and
// shared by every document, as the job title is.
PrinterLink& SystemPrinter();

}  // namespace tw
