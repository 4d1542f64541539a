/*
 * Moves a printer's pages to and from a report document. Writing saves each page into a memory
 * buffer and adds it to a compressed document, which is finished only after the last page. Reading
 * replays each stored page into the printer. It clears the printer first, and again on any
 * failure, so the printer never holds part of a document.
 */
#include "print/report/core/report_document_io.h"

#include <QBuffer>
#include <string>

#include "print/document/report_doc_format.h"
#include "print/engine/prn_printer.h"

namespace tw {

void WriteReportDocument(const TPrnPrinter& printer, const std::string& fileName,
                         const DocumentProperties& properties) {
    TReportDocFormat document;
    document.SetFileName(fileName);
    document.SetCompressed(true);
    document.SetEncrypted(properties.encrypted);
    // The key is passed only when encryption is asked for; otherwise an empty key is set.
    document.SetKey(properties.encrypted ? properties.key : std::string());
    document.FileInfo().SetAuthor(properties.author);
    document.FileInfo().SetTitle(properties.title);
    const int count = printer.GetPageCount();
    document.BeginWrite(count);
    for (int number = 1; number <= count; ++number) {
        QBuffer page;
        page.open(QIODevice::ReadWrite);
        if (!printer.SavePageToStream(number, page) || !document.AddPage(page)) {
            // Unfinished, the document is dropped: no file short of a page appears.
            throw EReportDocError(
                EReportDocError::Kind::FileAccess,
                "Cannot write page " + std::to_string(number) + " of the document to " + fileName + ".");
        }
    }
    document.EndWrite();
}

void ReadReportDocument(TReportDocFormat& document, TPrnPrinter& printer) {
    printer.ClearContents();
    try {
        // A document that is already open is read as it stands; Open is called only when it is not
        // active.
        if (!document.Active()) document.Open();
        const int count = document.PageCount();
        for (int number = 1; number <= count; ++number) {
            QBuffer page;
            page.open(QIODevice::ReadWrite);
            document.ReadPage(number, page);
            printer.LoadPageFromStream(page, number, std::string(), count);
        }
    } catch (...) {
        // A document that fails half way leaves no half of itself behind.
        if (printer.IsPrinting()) printer.SetPageLoading(false);
        printer.ClearContents();
        throw;
    }
    printer.SetTitle(document.FileInfo().Title());
}

}  // namespace tw
