#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print/engine/print_types.h"

class QPainter;
class QPicture;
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

    // A print job: BeginJob opens it on the first sheet (false when no job can be
    // started), PrintSheet draws a page on the current sheet, NewSheet moves to the
    // next; EndJob sends the job, AbortJob drops it.
    virtual bool BeginJob() = 0;
    virtual void PrintSheet(const QPicture& page) = 0;
    virtual void NewSheet() = 0;
    virtual void EndJob() = 0;
    virtual void AbortJob() = 0;
    virtual bool JobActive() const = 0;
    // The printer's own copy count.
    virtual int Copies() const = 0;
    virtual void SetCopies(int copies) = 0;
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
    bool BeginJob() override;
    void PrintSheet(const QPicture& page) override;
    void NewSheet() override;
    void EndJob() override;
    void AbortJob() override;
    bool JobActive() const override;
    int Copies() const override;
    void SetCopies(int copies) override;

    QPrinter& Printer() { return *printer_; }

  private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> job_;
    bool installed_ = false;
};

// The process's printer, made on first use (a Qt GUI application must exist) and
// shared by every document, as the job title is.
PrinterLink& SystemPrinter();

}  // namespace tw
