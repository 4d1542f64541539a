/*
 * Copies a confirmed set-up dialog into a TPrnPrinter, reading printer metrics first so the
 * margins are clamped against the paper now in the printer.
 */
#include "print/engine/print_setup.h"

#include "print/engine/prn_printer.h"

namespace tw {

void ApplyPrintSetup(TPrnPrinter& printer, const PrintSetupChoice& choice) {
    printer.RefreshPrinterMetrics();
    printer.Collate = choice.collate;
    printer.SetCopies(choice.copies);
    if (choice.pageRange) {
        printer.SetFromPage(choice.fromPage);
        printer.SetToPage(choice.toPage);
    } else {
        printer.SetFromPage(0);
        printer.SetToPage(0);
    }
}

}  // namespace tw
