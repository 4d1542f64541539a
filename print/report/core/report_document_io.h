#pragma once

#include <string>

namespace tw {

class TPrnPrinter;
class TReportDocFormat;

// What a report document file is written with besides its pages.
struct DocumentProperties {
    std::string title;
    std::string author;
    bool encrypted = false;
    std::string key;  // the password of an encrypted document
};

// Writes the printer's pages, compressed, as the report document file FileName,
// dated today. The file appears only when every page was written; an error throws
// EReportDocError and leaves an existing file as it was.
void WriteReportDocument(const TPrnPrinter& printer, const std::string& fileName,
                         const DocumentProperties& properties);

// Reads every page of Document (opened as needed) into the printer, whose pages
// it replaces, and gives the printer the document's title. Errors throw
// EReportDocError; the printer then holds no pages.
void ReadReportDocument(TReportDocFormat& document, TPrnPrinter& printer);

}  // namespace tw
