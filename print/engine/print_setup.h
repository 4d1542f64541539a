#pragma once

namespace tw {

class TPrnPrinter;

// What the user chose in a print set-up dialog.
struct PrintSetupChoice {
    unsigned copies = 1;
    bool collate = true;
    bool pageRange = false;  // false: all pages
    unsigned fromPage = 0;
    unsigned toPage = 0;
};

// Takes a confirmed set-up into a document: its geometry is read anew from the
// printer (which may now be another, or hold other paper), and the copies,
// collation and page range become the dialog's. The copy count is taken as given,
// 1 included, and "all pages" drops a range chosen before.
void ApplyPrintSetup(TPrnPrinter& printer, const PrintSetupChoice& choice);

}  // namespace tw
