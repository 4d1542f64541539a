#pragma once

#include <string>
#include <string_view>

namespace tw {

// The report document file Save As proposes for a report: Folder, the first eight
// characters of Title once every character of \~?*(){}][!@#$%^, every blank, both
// quotes, every path separator and control character are removed, and ".rdf". A
// title with nothing left proposes "document.rdf".
std::string ProposedDocumentName(std::string_view folder, std::string_view title);

// The PDF file a report printed without a printer is proposed to go to: Folder,
// Title without path separators and control characters, and ".pdf".
std::string ProposedPdfName(std::string_view folder, std::string_view title);

// FileName with its extension (from the last dot of its last part) replaced by
// Extension, or Extension appended when it has none.
std::string WithExtension(std::string_view fileName, std::string_view extension);

}  // namespace tw
