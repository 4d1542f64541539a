#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/engine/colors.h"
#include "print/engine/font_description.h"
#include "print/engine/page_canvas.h"
#include "print/engine/print_types.h"

namespace tw {

// A font as an export writes it.
struct ExportFont {
    std::string name;
    int size = 0;  // points
    TFontStyles style;
    TColor color = clWindowText;

    static ExportFont Of(const TVettFontClass& font);
    static ExportFont Of(const CanvasFont& font);
};

// One cell of a table row, laid out by the report's table format.
struct ExportCell {
    std::string text;        // page tokens expanded
    uint8_t alignment = 0;   // 0 left, 1 right, 2 centre, 3 justify
    int width = 0;           // in device pixels
    double widthInches = 0;  // the column's width
    int start = 0;           // where the text would start on a page, in pixels from the left margin
    bool formatted = false;  // the column has a column format (font, brush, borders, rules)
    ExportFont font;         // the column format's font, else the report's
    CanvasBrush brush;
    TCellBorders borders;
    TAccountingBorderStyle accounting;
};

struct ExportRow {
    std::vector<ExportCell> cells;
    int blankWidth = 0;  // the width of " " in the report's font, in pixels
};

// Where a report run's text goes when it is exported rather than built as pages.
// The report lays the text out as on its pages and hands each piece over; a
// writer keeps what it writes until Commit puts the finished files in place.
// This base writes nothing (a Word output has nothing to write).
class ReportExport {
  public:
    virtual ~ReportExport() = default;

    // Whether long lines are wrapped at the page column's width, as on paper;
    // a writer whose cells hold whole values keeps them whole.
    virtual bool WrapsLines() const { return false; }
    // Whether rows need their cells' page positions (ExportCell::start).
    virtual bool LaysOutCells() const { return false; }
    // Whether each page opens with the report's standard header, as a page that
    // stands alone (a part file, a printed sheet) does.
    virtual bool RepeatsHeader() const { return false; }
    // Whether a new page also runs the report's page set-up (OnNewPage, then
    // AfterHeader), as a page that is printed does.
    virtual bool SetsUpPages() const { return false; }

    // Text that continues the current line.
    virtual void Write(const std::string& /*text*/) {}
    // A whole line whose text starts after Blanks blanks.
    virtual void WriteLine(const std::string& /*text*/, int /*blanks*/) {}
    // The end of the current line (the report moves on to the next).
    virtual void EndLine() {}
    // An empty line.
    virtual void BlankLine() {}
    virtual void BeginTable(bool /*grid*/) {}
    virtual void EndTable() {}
    virtual void WriteRow(const ExportRow& /*row*/) {}
    // The report's font changes from From to To.
    virtual void FontChanged(const CanvasFont& /*from*/, const ExportFont& /*to*/) {}
    // The report's two header rows span blocks of columns (a workbook merges them).
    virtual void MergeHeaderBlocks() {}
    virtual void NewPage(int /*pageNumber*/) {}
    // Puts the written files in place, each whole or not at all; the file a user
    // opens to see them (empty when nothing was written). Throws EActionFailed
    // naming the file that could not be written.
    virtual std::string Commit() { return {}; }
};

}  // namespace tw
