#pragma once

#include <optional>
#include <string>

#include "print/engine/print_types.h"

class QPicture;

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

// The printer a document is laid out for and printed on. The engine knows printers
// only through this; the desktop's printer is in print/desktop. Every request may
// fail as a printer that is missing or unreachable does; the engine then uses its
// fixed fallback geometry.
class PrinterLink {
  public:
    virtual ~PrinterLink() = default;

    virtual std::optional<PrinterMetrics> Metrics() const = 0;
    // False when the printer refused the change. One that gives no metrics but takes
    // the change (it writes a file) has the engine turn its fallback paper.
    virtual bool SetOrientation(TPOrientation orientation) = 0;
    virtual std::optional<std::string> Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;

    // A print job: BeginJob opens it on the first sheet (false when no job can be
    // started), PrintSheet draws a page on the current sheet, NewSheet moves to the
    // next; EndJob sends the job, AbortJob drops it. Layout is the geometry the pages
    // were laid out in: the printer's own, or the engine's fallback paper when the
    // printer gave none (a printer that writes a file sizes its sheets by it).
    virtual bool BeginJob(const PrinterMetrics& layout) = 0;
    // Why the last BeginJob failed, when the printer can say more than that there
    // is no printer.
    virtual std::string JobError() const { return {}; }
    virtual void PrintSheet(const QPicture& page) = 0;
    virtual void NewSheet() = 0;
    virtual void EndJob() = 0;
    virtual void AbortJob() = 0;
    virtual bool JobActive() const = 0;
    // The printer's own copy count.
    virtual int Copies() const = 0;
    virtual void SetCopies(int copies) = 0;
};

}  // namespace tw
