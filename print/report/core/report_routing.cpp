// The report's text, lines and tables: onto the page, or, while a run exports,
// into the export, laid out as on a page so that lines, wrapping and page breaks
// fall where paper would have them.
#include <algorithm>
#include <cmath>

#include "print/engine/print_misc.h"
#include "print/report/core/prn_report.h"
#include "print/report/core/report_export.h"

namespace tw {

// Shared line step for exports. It goes back to the column's left edge and moves down one line
// height. It counts the line unless the next one would no longer fit the print area, in which case
// it starts a new page. StopPageBreaks keeps everything on one page, and OnNewLine runs either
// way.
int TPrnReport::advanceLine() {
    SetX(GetColumnLeft());
    SetY(GetY() + GetLineHeight());
    if (StopPageBreaks || GetY() + GetLineHeight() < GetPrintAreaHeight()) {
        SetLineNumber(GetLineNumber() + 1);
    } else {
        NewPage();
    }
    if (OnNewLine) OnNewLine(*this);
    return GetLineNumber();
}

int TPrnReport::NewLine() {
    // Without an export each of these methods defers to the printer; with one, the export is told
    // first and the position then advances as on paper.
    if (!export_) return TPrnPrinter::NewLine();
    export_->EndLine();
    return advanceLine();
}

int TPrnReport::NewPage() {
    if (!export_) return TPrnPrinter::NewPage();
    // The position and line count are reset before the export is told, so a repeated header starts
    // on the new page's first line.
    AdvancePageNumber();
    SetX(0);
    SetY(0);
    SetLineNumber(0);
    export_->NewPage(GetPageNumber());
    if (export_->RepeatsHeader()) PrintReportHeader();
    if (export_->SetsUpPages()) {
        if (OnNewPage) OnNewPage(*this);
        if (AfterHeader) AfterHeader(*this);
    }
    return GetPageNumber();
}

void TPrnReport::NewLines(int count) {
    if (!export_) return TPrnPrinter::NewLines(count);
    for (int i = 0; i < count; ++i) {
        export_->BlankLine();
        advanceLine();
    }
}

void TPrnReport::Write(const std::string& text) {
    if (!export_) return TPrnPrinter::Write(text);
    // A position already past the column's right edge starts a new line first.
    if (GetColumnRight() < GetX()) NewLine();
    const int width = GetPageCanvas().TextWidth(text);
    // Wrapping happens only for writers that ask for it, only when the text is wider than the room
    // left, and only when it has more than one character. A single character is therefore written
    // whole.
    if (export_->WrapsLines() && width > GetColumnRight() - GetX() && HasSeveralCharacters(text)) {
        if (WordWrap()) {
            WriteWrapped(text, true);
        } else {
            Write(TruncateToWidth(text, GetColumnRight() - GetX()));
        }
        return;
    }
    export_->Write(text);
    SetX(GetX() + width);
}

void TPrnReport::WriteLn(const std::string& text) {
    if (!export_) return TPrnPrinter::WriteLn(text);
    PageCanvas& canvas = GetPageCanvas();
    const int width = canvas.TextWidth(text);
    const int left = GetColumnLeft();
    const int right = GetColumnRight();
    if (export_->WrapsLines() && left + width > right && HasSeveralCharacters(text)) {
        SetX(left);
        if (WordWrap()) {
            WriteWrapped(text, false);
        } else {
            WriteLn(TruncateToWidth(text, right - left));
        }
        return;
    }
    int start = left;
    if (Alignment == caRightJustify) {
        start = right - width;
    } else if (Alignment == caCenter) {
        start = (left + right - width) / 2;
    }
    const int blankWidth = canvas.TextWidth(" ");
    // The start becomes a count of blanks. For example, centring a 1000-pixel line between 0 and
    // 4000 starts at 1500, which with 50-pixel blanks gives 30. A negative start counts as zero.
    export_->WriteLine(text, blankWidth > 0 ? std::max(start, 0) / blankWidth : 0);
    NewLine();
}

void TPrnReport::BeginTable() {
    if (!export_) return TPrnPrinter::BeginTable();
    // inTable_ lets WriteRow open a table itself when a row arrives outside one.
    inTable_ = true;
    export_->BeginTable(GridTableBorder == gtAll);
}

void TPrnReport::EndTable() {
    if (!export_) return TPrnPrinter::EndTable();
    export_->EndTable();
    inTable_ = false;
}

ExportRow TPrnReport::exportRow(const std::string& text) {
    ExportRow row;
    std::vector<std::string> cells = SplitTokens(text, TokenSeparator);
    // Each column of the table format becomes one cell; surplus text tokens are dropped, and
    // missing ones leave empty cells.
    const double toInches = UnitFactor(MeasureUnit(), muInches);
    int total = 0;
    for (std::string& token : SplitTokens(GetTableFormat(), TokenSeparator)) {
        const ColumnSpec spec = ParseColumnFormat(token);
        ExportCell cell;
        const size_t index = row.cells.size();
        if (index < cells.size()) cell.text = std::move(cells[index]);
        if (cell.text.find("{$") != std::string::npos) cell.text = ExpandTokens(cell.text);
        cell.alignment = spec.alignment;
        // Widths are taken as absolute values, so a zero-width column gives a zero-width cell.
        cell.width = UnitsToPixelsX(std::fabs(spec.width));
        cell.widthInches = std::fabs(spec.width) * toInches;
        // Columns with a column format take its font and looks; the others take the report's
        // current font.
        if (static_cast<int>(index) < GetColumnCount()) {
            const TColumnFormat& format = GetColumnFormat(static_cast<int>(index) + 1);
            cell.formatted = true;
            cell.font = ExportFont::Of(format.Font);
            cell.brush = format.Brush;
            cell.borders = format.CellBorders;
            cell.accounting = format.AccountingLines;
        } else {
            cell.font = ExportFont::Of(Font());
        }
        total += cell.width;
        row.cells.push_back(std::move(cell));
    }
    if (!export_->LaysOutCells()) return row;

    // Where each cell's text would stand on the page, as the page's rows place it.
    PageCanvas& canvas = GetPageCanvas();
    row.blankWidth = canvas.TextWidth(" ");
    int x = 0;
    // Only a row narrower than the column's right edge is shifted. Right alignment ends it at that
    // edge, and centring puts its middle at the column's middle; otherwise it starts at zero.
    if (total < GetColumnRight()) {
        if (Alignment == caRightJustify) {
            x = GetColumnRight() - total;
        } else if (Alignment == caCenter) {
            x = GetColumnLeft() + (GetColumnRight() - GetColumnLeft()) / 2 - total / 2;
        }
    }
    for (ExportCell& cell : row.cells) {
        cell.start = x;
        // Example: a right-aligned 600-pixel cell at 1200 holding 200-pixel text starts at 1600;
        // centred text starts half the spare room in.
        if (cell.alignment == 1) {
            cell.start += cell.width - canvas.TextWidth(cell.text);
        } else if (cell.alignment == 2) {
            cell.start += (cell.width - canvas.TextWidth(cell.text)) / 2;
        }
        x += cell.width;
    }
    return row;
}

void TPrnReport::WriteRow(const std::string& text) {
    if (!export_) return TPrnPrinter::WriteRow(text);
    if (!inTable_) BeginTable();
    export_->WriteRow(exportRow(text));
    NewLine();
}

void TPrnReport::SetCanvasFont(const TVettFontClass& font) {
    // The export hears of the change before the canvas takes the new font, so From is still the
    // old canvas font.
    if (export_) export_->FontChanged(GetPageCanvas().Font(), ExportFont::Of(font));
    TPrnPrinter::SetCanvasFont(font);
}

}  // namespace tw
