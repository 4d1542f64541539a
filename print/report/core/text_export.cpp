/*
 * Two ReportExport writers that build the whole output in memory and hand it to CommitExportFile
 * only at Commit, so nothing reaches the file before then. TextExport remembers whether a Write
 * left a line open, so that EndLine, BlankLine and Commit close it exactly once. CsvExport turns
 * each piece of text into a quoted field and leaves record ends to EndLine and BlankLine.
 */
#include "print/report/core/text_export.h"

#include <algorithm>

#include "print/report/core/export_files.h"

namespace tw {
namespace {

// Characters, not bytes, decide where a text column starts.
size_t characterCount(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte é counts as
    // one character.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void TextExport::Write(const std::string& text) {
    text_ += text;
    lineOpen_ = true;
}

void TextExport::WriteLine(const std::string& text, int blanks) {
    text_.append(static_cast<size_t>(std::max(blanks, 0)), ' ');
    text_ += text;
    text_ += '\n';
    lineOpen_ = false;
}

void TextExport::EndLine() {
    if (!lineOpen_) return;
    text_ += '\n';
    lineOpen_ = false;
}

void TextExport::BlankLine() {
    EndLine();
    text_ += '\n';
}

void TextExport::WriteRow(const ExportRow& row) {
    std::string line;
    size_t length = 0;
    for (const ExportCell& cell : row.cells) {
        // Empty cells are skipped and take no room on the line.
        if (cell.text.empty()) continue;
        // The cell's start divided by the width of a blank gives its column; for example, start
        // 120 with blankWidth 10 gives column 12. A negative start counts as 0, and a zero
        // blankWidth puts every cell at column 0, separated by single spaces.
        const size_t column =
            row.blankWidth > 0 ? static_cast<size_t>(std::max(cell.start, 0) / row.blankWidth) : 0;
        if (length < column) {
            line.append(column - length, ' ');
            length = column;
        } else if (length > 0) {
            // A cell that ran into the next column still stands apart from it.
            line += ' ';
            ++length;
        }
        line += cell.text;
        length += characterCount(cell.text);
    }
    WriteLine(line, 0);
}

std::string TextExport::Commit() {
    EndLine();
    CommitExportFile(fileName_, text_);
    return fileName_;
}

void CsvExport::field(const std::string& text) {
    text_ += '"';
    for (const char c : text) {
        if (c == '"') text_ += '"';
        text_ += c;
    }
    text_ += "\",";
}

void CsvExport::Write(const std::string& text) {
    field(text);
}

// Blanks are ignored, because CSV keeps no positions.
void CsvExport::WriteLine(const std::string& text, int /*blanks*/) {
    field(text);
}

void CsvExport::EndLine() {
    text_ += "\r\n";
}

void CsvExport::BlankLine() {
    // A blank line becomes a record holding a lone comma.
    text_ += ",\r\n";
}

void CsvExport::WriteRow(const ExportRow& row) {
    for (const ExportCell& cell : row.cells)
        field(cell.text);
}

std::string CsvExport::Commit() {
    CommitExportFile(fileName_, text_);
    return fileName_;
}

}  // namespace tw
