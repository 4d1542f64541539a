#pragma once

#include <string>

#include "print/report/core/report_export.h"

namespace tw {

// The plain text output: lines as the page would place them, blanks standing in
// for the room before the text, and table rows with each cell where its column
// puts it. Lines end with a line feed.
class TextExport : public ReportExport {
  public:
    explicit TextExport(std::string fileName) : fileName_(std::move(fileName)) {}

    bool WrapsLines() const override { return true; }
    bool LaysOutCells() const override { return true; }
    void Write(const std::string& text) override;
    void WriteLine(const std::string& text, int blanks) override;
    void EndLine() override;
    void BlankLine() override;
    void WriteRow(const ExportRow& row) override;
    std::string Commit() override;

  private:
    std::string fileName_;
    std::string text_;
    bool lineOpen_ = false;  // Write began a line that no line end has closed yet
};

// The CSV output: every cell, and every line of text, in double quotes (a double
// quote inside doubled) and followed by ","; each record ends with CR LF.
class CsvExport : public ReportExport {
  public:
    explicit CsvExport(std::string fileName) : fileName_(std::move(fileName)) {}

    void Write(const std::string& text) override;
    void WriteLine(const std::string& text, int blanks) override;
    void EndLine() override;
    void BlankLine() override;
    void WriteRow(const ExportRow& row) override;
    std::string Commit() override;

  private:
    void field(const std::string& text);

    std::string fileName_;
    std::string text_;
};

}  // namespace tw
