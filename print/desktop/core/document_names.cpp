/*
 * Builds file names from a report title. Both proposals decode the title from UTF-8, drop the
 * characters a predicate picks, cap how many are kept, re-encode the rest, then join the result to
 * the folder with an extension. WithExtension replaces or adds an extension.
 */
#include "print/desktop/core/document_names.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <limits>

#include "lib/files.h"
#include "lib/strings.h"

namespace tw {
namespace {

constexpr int kDocumentNameLength = 8;

bool isPathOrControl(char32_t c) {
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
}

// Title without the characters Drop picks, at most MaxLength characters of it.
template <typename Drop>
std::string cleaned(std::string_view title, Drop drop, int maxLength) {
    const QList<uint> characters =
        QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())).toUcs4();
    std::u32string kept;
    for (const uint c : characters) {
        // The cap counts kept characters, not input ones: "a b c d e f g h i" keeps "abcdefgh".
        if (static_cast<int>(kept.size()) == maxLength) break;
        if (!drop(static_cast<char32_t>(c))) kept.push_back(static_cast<char32_t>(c));
    }
    return QString::fromUcs4(kept.data(), static_cast<qsizetype>(kept.size())).toStdString();
}

}  // namespace

std::string ProposedDocumentName(std::string_view folder, std::string_view title) {
    static constexpr std::u32string_view kDropped = U"\\~?*(){}][!@#$%^ \"'";
    const std::string name = cleaned(
        title, [](char32_t c) { return isPathOrControl(c) || kDropped.find(c) != std::u32string_view::npos; },
        kDocumentNameLength);
    return AddTrailingBackslash(folder) + IfEmpty(name, "document") + ".rdf";
}

std::string ProposedPdfName(std::string_view folder, std::string_view title) {
    // No length cap here; the result is trimmed after cleaning.
    const std::string name = Trim(cleaned(title, isPathOrControl, std::numeric_limits<int>::max()));
    // A name of dots alone would name a folder or a hidden file.
    const bool onlyDots = std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; });
    // all_of is true on an empty name, so a title with nothing left also becomes report.pdf.
    return AddTrailingBackslash(folder) + (onlyDots ? std::string("report") : name) + ".pdf";
}

std::string WithExtension(std::string_view fileName, std::string_view extension) {
    // Only '/' marks the last part. "dir.v2/report" has its dot before nameStart and ".bashrc" has
    // its dot at nameStart, so both get the extension appended rather than replaced.
    const size_t nameStart = fileName.rfind('/') == std::string_view::npos ? 0 : fileName.rfind('/') + 1;
    const size_t dot = fileName.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
    return std::string(fileName.substr(0, hasExtension ? dot : fileName.size())) + std::string(extension);
}

}  // namespace tw
