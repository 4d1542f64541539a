#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/engine/colors.h"
#include "print/report/core/report_export.h"

namespace tw {

// Text made safe for an HTML page: a blank becomes "&nbsp;", the markup
// characters and the accented letters of the usual Western alphabets their
// entities, and every other character beyond ASCII a numeric reference, so a page
// reads the same in any character set.
std::string HtmlEscape(std::string_view text);

// The file of page PageNumber (at least 1) of an HTML export named FileName: its
// folder stays as it is; its name loses its extension, then everything after its
// last "-" (or gains a "-" when it has none), and gets the page number and the
// extension back: rep.htm gives rep-1.htm, my-rep.htm gives my-1.htm.
std::string MakePartFileName(const std::string& fileName, int pageNumber);

// The HTML output: one part file per page, each opening with the same head; only
// the last closes the body. Table rows are HTML tables, text lines paragraphs.
class HtmlExport : public ReportExport {
  public:
    HtmlExport(std::string fileName, std::string title, TColor background);

    bool WrapsLines() const override { return true; }
    bool RepeatsHeader() const override { return true; }
    void Write(const std::string& text) override;
    void WriteLine(const std::string& text, int blanks) override;
    void EndLine() override;
    void BlankLine() override;
    void BeginTable(bool grid) override;
    void EndTable() override;
    void WriteRow(const ExportRow& row) override;
    void FontChanged(const CanvasFont& from, const ExportFont& to) override;
    void NewPage(int pageNumber) override;
    std::string Commit() override;

  private:
    struct Part {
        std::string fileName;
        std::string text;
    };

    // OpenHtmlFile: a new part with the head.
    void openPart(int pageNumber);
    void line(std::string_view text);
    std::string& text() { return parts_.back().text; }

    std::string fileName_;
    std::string title_;
    TColor background_;
    std::vector<Part> parts_;
    bool lineOpen_ = false;
};

}  // namespace tw
