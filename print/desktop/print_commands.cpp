/*
 * Runs printing and printer setup on the desktop for a TPrnPrinter whose device is a
 * QtPrinterLink. PrintWithProgress closes any open document and asks for a PDF file when the link
 * should print but has no printer. It then prints with a progress window open for the length of
 * the call. RunPrintSetup copies the printer's copies, collation and page span into the QPrinter,
 * runs the print dialog, and hands the choice back through AdoptSetup and ApplyPrintSetup.
 * SavedFilesFolder and ProposedPdfFile give the default PDF location.
 */
#include "print/desktop/print_commands.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>

#include "print/desktop/core/document_names.h"
#include "print/desktop/print_progress_window.h"
#include "print/desktop/qt_printer_link.h"
#include "print/engine/print_setup.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

// Asks for the PDF file a job without a printer writes; false when cancelled.
bool choosePdfFile(QtPrinterLink& link, const TPrnPrinter& printer, QWidget* parent) {
    // A PDF file chosen earlier on the link is offered again. Otherwise the proposal is a name
    // built from the title in the saved-files folder.
    const std::string proposed = ProposedPdfFile(link, printer.GetTitle());
    QString chosen = QFileDialog::getSaveFileName(parent, "Print to PDF File",
                                                  QString::fromStdString(proposed), "PDF (*.pdf)");
    if (chosen.isEmpty()) return false;
    // The suffix test ignores case, so "Report.PDF" is kept as it is while "Report" becomes
    // "Report.pdf".
    if (!chosen.endsWith(".pdf", Qt::CaseInsensitive)) chosen += ".pdf";
    link.SetPdfFile(chosen.toStdString());
    return true;
}

}  // namespace

QString SavedFilesFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents folder does not exist.
    return QDir(documents).exists() ? documents : QDir::homePath();
}

std::string ProposedPdfFile(const QtPrinterLink& link, const std::string& title) {
    return !link.PdfFile().empty() ? link.PdfFile()
                                   : ProposedPdfName(SavedFilesFolder().toStdString(), title);
}

bool PrintWithProgress(TPrnPrinter& printer, QWidget* parent) {
    // An open document is ended first, so the page count and Print both see all of its pages.
    if (printer.IsPrinting()) printer.EndDoc();
    // An empty document counts as printed, and no window is shown.
    if (printer.GetPageCount() == 0) return true;
    auto* link = dynamic_cast<QtPrinterLink*>(&printer.Printer());
    // A PDF file is needed only when the link is set to print to a printer and none is available;
    // other devices and outputs go straight on.
    const bool pdfForNoPrinter =
        link && link->GetOutput() == QtPrinterLink::Output::Printer && !link->HasPrinter();
    if (pdfForNoPrinter && !choosePdfFile(*link, printer, parent)) return false;
    // The window lives until the function returns, so it stays open exactly for the Print call.
    const PrintProgressWindow progress(printer, parent);
    return printer.Print();
}

bool RunPrintSetup(TPrnPrinter& printer, int firstOffered, QWidget* parent) {
    auto* link = dynamic_cast<QtPrinterLink*>(&printer.Printer());
    if (!link) return false;
    QPrinter& device = link->Printer();
    // Before a document is built (a report's options come first) its length is
    // not known, and any range may be chosen.
    constexpr int kUnknownLength = 9999;
    // For a 3-page document the dialog offers 1 to 3, and a firstOffered of 5 is clamped to 3.
    // Before a build, both limits are 9999.
    const int pages = printer.GetPageCount() > 0 ? printer.GetPageCount() : kUnknownLength;
    device.setCopyCount(static_cast<int>(printer.GetCopies()));
    device.setCollateCopies(printer.Collate);
    device.setPrintRange(QPrinter::AllPages);
    device.setFromTo(std::clamp(firstOffered, 1, pages), pages);
    if (!link->HasPrinter() && !link->PdfFile().empty()) {
        device.setOutputFileName(QString::fromStdString(link->PdfFile()));
    }

    QPrintDialog dialog(&device, parent);
    dialog.setObjectName("PrinterSetupDialog");
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Without a printer the PDF file is the one place pages can go.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, !link->HasPrinter());
    // It sets the printer up; printing is another command.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("&OK");
    }
    if (dialog.exec() != QDialog::Accepted) return false;

    // Reached only on OK. The link takes what the dialog chose, copies go in as at least 1, and
    // negative page numbers become 0.
    link->AdoptSetup();
    PrintSetupChoice choice;
    choice.copies = static_cast<unsigned>(std::max(device.copyCount(), 1));
    choice.collate = device.collateCopies();
    choice.pageRange = device.printRange() == QPrinter::PageRange;
    choice.fromPage = static_cast<unsigned>(std::max(device.fromPage(), 0));
    choice.toPage = static_cast<unsigned>(std::max(device.toPage(), 0));
    ApplyPrintSetup(printer, choice);
    return true;
}

}  // namespace tw
