#pragma once

#include <QString>
#include <string>

class QWidget;

namespace tw {

class QtPrinterLink;
class TPrnPrinter;

// The print commands of the print windows, for every owner of a document.

// The folder a file the user saves from the print windows (a PDF, an export) is
// proposed in: the user's documents folder, else the home folder.
QString SavedFilesFolder();

// The PDF file a job without a printer is proposed to write: the one named last,
// else one named after Title in SavedFilesFolder.
std::string ProposedPdfFile(const QtPrinterLink& link, const std::string& title);

// Prints the document's pages with the progress window (Print Progress). When the
// desktop's printer finds no printer installed, the user first names the PDF file
// the pages go to.
// False when the user cancelled: the job, or the choice of the file. Failures
// throw (EPagePrinter), after the progress window is gone.
bool PrintWithProgress(TPrnPrinter& printer, QWidget* parent = nullptr);

// The print set-up dialog over the document's printer, offering its pages, from
// FirstOffered to the last (any pages while it has none yet); when confirmed the document is laid out anew
// for the printer and takes the dialog's copies, collation and page range (ApplyPrintSetup). False when it
// was cancelled or the document's printer is not the desktop's.
bool RunPrintSetup(TPrnPrinter& printer, int firstOffered, QWidget* parent = nullptr);

}  // namespace tw
