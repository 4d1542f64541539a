// Table rows: cells laid out by the table format, wrapped over as many lines as
// the longest cell needs, with cell borders, grid lines and accounting rules.
#include <cmath>
#include <cstdlib>

#include "lib/strings.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

const TCellBorders kAllBorders{cbTop, cbBottom, cbLeft, cbRight};

// A cell may begin with tokens that ask for accounting rules; each is taken off
// and the rest trimmed.
void takeLineTokens(std::string& cell, TAccountingBorderStyle& lines) {
    struct LineToken {
        const char* text;
        TAccountingBorders rule;
    };
    static constexpr LineToken kExactTokens[] = {
        {"<TOP LINE>", tbSingleTop}, {"<BOTTOM LINE>", tbSingleBottom}, {"<TOP DOUBLE LINE>", tbDoubleTop}};
    static constexpr LineToken kLetterCaseTokens[] = {{"-LINE", tbSingleTop}, {"=LINE", tbDoubleTop}};
    const auto take = [&](size_t length, TAccountingBorders rule) {
        cell = Trim(std::string_view(cell).substr(length));
        lines += rule;
    };
    for (const LineToken& token : kExactTokens) {
        if (cell.starts_with(token.text)) take(std::string_view(token.text).size(), token.rule);
    }
    for (const LineToken& token : kLetterCaseTokens) {
        if (UpperCase(LeftText(cell, 5)) == token.text) take(5, token.rule);
    }
}

// The mark a right-aligned number leaves room for, if any.
const char* bracketMark(TRightBracketStyle style) {
    switch (style) {
        case pnBracket:
            return ")";
        case pnDR:
            return "DR";
        case pnCR:
            return "CR";
        case pnNone:
            break;
    }
    return nullptr;
}

}  // namespace

void TPrnPrinter::BeginTable() {
    tableRow_ = 1;
}

void TPrnPrinter::EndTable() {
    DrawTableOutline();
    tableRow_ = 1;
}

// One column of a row: its format token read, whether it takes the grid, and its
// width in pixels.
struct TPrnPrinter::RowColumn {
    ColumnSpec spec;
    bool grid = false;
    int width = 0;
};

// The rules a row's cells draw. They carry over from cell to cell: a cell without
// a column format draws those of the cell before it.
struct TPrnPrinter::CellRules {
    TAccountingBorderStyle accounting;
    TCellBorders borders;
    bool bordersSeen = false;  // some cell drew a bottom, left or right border
};

// How a cell's text is written: its column format's, else the printer's.
struct TPrnPrinter::CellStyle {
    const TVettFontClass* font = nullptr;
    TRightBracketStyle bracket = pnNone;
    bool wrap = true;
};

void TPrnPrinter::WriteRow(const std::string& text) {
    const std::vector<RowColumn> columns = rowColumns();
    int total = 0;
    for (const RowColumn& column : columns)
        total += column.width;
    std::vector<std::string> cells = SplitTokens(text, TokenSeparator);
    cells.resize(columns.size());
    const int start = rowStart(total);

    const TLineSpacing keptSpacing = lineSpacing_;
    fitLineHeightToRow();
    if (tableRow_ == 1) {
        tableBox_.top = GetTopMarginPixels() + y_;
        tableBox_.left = start;
        tableBox_.right = start + total;
    }
    CellRules rules;
    for (bool firstPass = true; writeRowLine(columns, cells, start, firstPass, rules); firstPass = false)
        NewLine();
    if (TableGrid || GridTableBorder != gtNone || rules.bordersSeen) closeRow(columns, start, rules.borders);
    NewLine();
    ++tableRow_;
    tableBox_.bottom = GetTopMarginPixels() + y_;
    SetLineSpacing(keptSpacing);
    SetCanvasFont(font_);
}

std::vector<TPrnPrinter::RowColumn> TPrnPrinter::rowColumns() const {
    std::vector<RowColumn> columns;
    for (std::string& token : SplitTokens(tableFormat_, TokenSeparator)) {
        RowColumn column;
        column.spec = ParseColumnFormat(token);
        column.grid = TableGrid && column.spec.width >= 0;
        column.width = UnitsToPixelsX(std::fabs(column.spec.width));
        columns.push_back(column);
    }
    return columns;
}

// Where a row of Width pixels starts: at the page column's edge, or, when it is
// narrower than the column, where the alignment puts it.
int TPrnPrinter::rowStart(int width) const {
    const int leftMargin = GetLeftMarginPixels();
    const int edge =
        pageColumn_ == 1 ? leftMargin : UnitsToPixelsX(PageColSpace) + GetPrintAreaWidth() / 2 + leftMargin;
    if (width + edge >= GetColumnRight()) return edge;
    if (Alignment == caRightJustify) return leftMargin + GetColumnRight() - width;
    if (Alignment == caCenter)
        return leftMargin + GetColumnLeft() + (GetColumnRight() - GetColumnLeft()) / 2 - width / 2;
    return edge;
}

// The row's line height is that of its largest font.
void TPrnPrinter::fitLineHeightToRow() {
    int largest = canvas_->Font().size;
    for (const auto& format : columnFormats_)
        largest = std::max(largest, std::abs(format->Font.FontSize()));
    if (canvas_->Font().size >= largest) return;
    const int keptSize = canvas_->Font().size;
    canvas_->SetFontSize(largest);
    SetLineSpacing(lineSpacing_);
    canvas_->SetFontSize(keptSize);
}

// One line of the row: the next line of every cell, from Start. Cells keep what
// is still to come; true when some cell has more.
bool TPrnPrinter::writeRowLine(const std::vector<RowColumn>& columns, std::vector<std::string>& cells,
                               int start, bool firstPass, CellRules& rules) {
    bool more = false;
    x_ = start;
    for (size_t i = 0; i < columns.size(); ++i) {
        more = writeCell(columns[i], i, cells[i], firstPass, rules) || more;
        x_ += columns[i].width;
    }
    return more;
}

// The next line of cell Index at x_; Pending keeps what is still to come of it.
// True when some is.
bool TPrnPrinter::writeCell(const RowColumn& column, size_t index, std::string& pending, bool firstPass,
                            CellRules& rules) {
    const CellStyle style = cellStyle(column, index, rules);
    if (index < columnFormats_.size()) {
        const int top = GetTopMarginPixels() + y_;
        canvas_->FillRect(x_, top, x_ + column.width, top + lineHeight_, columnFormats_[index]->Brush);
    }
    SetCanvasFont(*style.font);
    std::string line = pending;
    if (line.find("{$") != std::string::npos) line = ExpandTokens(line);
    takeLineTokens(line, rules.accounting);
    const bool more = takeCellLine(line, pending, column.width, style.wrap);
    drawCellText(column, line, style.bracket, column.grid || !rules.borders.Empty());
    drawCellRules(column, firstPass, rules);
    return more;
}

// The style of cell Index; its column format's rules replace those carried in Rules.
TPrnPrinter::CellStyle TPrnPrinter::cellStyle(const RowColumn& column, size_t index, CellRules& rules) const {
    CellStyle style;
    style.font = &font_;
    style.bracket = RightBracketAlign;
    style.wrap = wordWrap_;
    if (index < columnFormats_.size()) {
        const TColumnFormat& format = *columnFormats_[index];
        style.font = &format.Font;
        style.bracket = format.RightAlignStyle;
        style.wrap = format.WordWrap;
        rules.accounting = format.AccountingLines;
        rules.borders = format.CellBorders;
    }
    if (column.grid) rules.borders = kAllBorders;
    rules.bordersSeen = rules.bordersSeen || rules.borders.Intersects({cbBottom, cbLeft, cbRight});
    return style;
}

// Cuts Line to what this line of the cell shows: with Wrap what fits in Width, up
// to a line feed, the rest left in Pending; without, what fits, and nothing left.
// True when something is left.
bool TPrnPrinter::takeCellLine(std::string& line, std::string& pending, int width, bool wrap) {
    if (!wrap) {
        line = TruncateToWidth(line, width);
        pending.clear();
        return false;
    }
    std::string rest = line;
    SplitToWidth(line, rest, width);
    const size_t lineFeed = line.find('\n');
    if (lineFeed != std::string::npos) {
        rest = line.substr(lineFeed + 1) + rest;
        line.erase(lineFeed);
    }
    pending = rest;
    return !rest.empty();
}

// Where a cell's text starts from the cell's left edge: by the column's alignment,
// leaving room for a right-aligned number's bracket mark and, in a bordered cell,
// keeping clear of the border.
int TPrnPrinter::cellTextOffset(const RowColumn& column, const std::string& line, TRightBracketStyle bracket,
                                bool bordered) const {
    const int textWidth = canvas_->TextWidth(line);
    int offset = 0;
    if (column.spec.alignment == 1) {
        const char* mark = bracketMark(bracket);
        offset = mark && !line.ends_with(mark) ? column.width - canvas_->TextWidth(line + mark)
                                               : column.width - textWidth;
    } else if (column.spec.alignment == 2) {
        offset = (column.width - textWidth) / 2;
    }
    const int inset = bordered ? PrinterDpiX() / 300 * 6 : 0;
    if (textWidth < column.width - inset) {
        if (column.spec.alignment == 1) offset -= inset;
        if (column.spec.alignment == 0 || column.spec.alignment == 3) offset += inset;
    }
    return offset;
}

void TPrnPrinter::drawCellText(const RowColumn& column, const std::string& line, TRightBracketStyle bracket,
                               bool bordered) {
    const int offset = cellTextOffset(column, line, bracket, bordered);
    if (column.spec.alignment != 3) {
        canvas_->TextOut(x_ + offset, GetTopMarginPixels() + y_, line);
        return;
    }
    const int leftMargin = GetLeftMarginPixels();
    const int keptX = x_;
    WriteJustified(x_ + offset - leftMargin, x_ + column.width - PrinterDpiX() / 300 * 12 - leftMargin, line);
    x_ = keptX;
}

// The accounting rules and the cell's borders or grid lines, on one line of the cell.
void TPrnPrinter::drawCellRules(const RowColumn& column, bool firstPass, const CellRules& rules) {
    if (!rules.accounting.Empty()) DrawAccountingLines(column.width, rules.accounting);
    if (column.grid || !rules.borders.Empty()) {
        DrawCellBorders(column.width, firstPass, rules.borders, false);
    } else if (GridTableBorder != gtNone) {
        DrawGridCell(column.width, firstPass, false);
    }
}

// The closing lines under the row's last line; Borders as the last cell left them.
void TPrnPrinter::closeRow(const std::vector<RowColumn>& columns, int start, TCellBorders borders) {
    x_ = start;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i < columnFormats_.size()) borders = columnFormats_[i]->CellBorders;
        if (columns[i].grid) borders = kAllBorders;
        if (columns[i].grid || !borders.Empty()) DrawCellBorders(columns[i].width, false, borders, true);
        if (GridTableBorder != gtNone) DrawGridCell(columns[i].width, false, true);
        x_ += columns[i].width;
    }
}

// How far rules sit above the text line, from the font's external leading.
int TPrnPrinter::lineRaise() const {
    const int leading = externalLeading_;
    switch (lineSpacing_) {
        case lsHalfSpace:
            return leading >> 1;
        case lsSingleSpace:
            return leading;
        case lsSingleAndAQuarter:
            return static_cast<int>(std::nearbyint(1.25 * leading));
        case lsSingleAndAHalf:
            return static_cast<int>(std::nearbyint(1.5 * leading));
        case lsDoubleSpace:
            return 2 * leading;
    }
    return leading;
}

int TPrnPrinter::cellTop() const {
    return GetTopMarginPixels() + y_ - lineRaise();
}

// Rules and borders are solid lines twice the printer's resolution in 300ths.
void TPrnPrinter::setRulePen(bool vertical) {
    CanvasPen& pen = canvas_->Pen();
    pen.width = ((vertical ? PrinterDpiX() : PrinterDpiY()) / 300) * 2;
    pen.style = psSolid;
}

void TPrnPrinter::DrawCellBorders(int width, bool firstPass, TCellBorders borders, bool lastPass) {
    const int top = cellTop();
    const int bottom = top + lineHeight_;
    setRulePen(false);
    if (borders.Contains(cbTop) && firstPass) canvas_->Line(x_, top, x_ + width, top);
    if (borders.Contains(cbBottom) && lastPass) canvas_->Line(x_, bottom, x_ + width, bottom);
    setRulePen(true);
    if (borders.Contains(cbLeft)) canvas_->Line(x_, top, x_, bottom);
    if (borders.Contains(cbRight)) canvas_->Line(x_ + width, top, x_ + width, bottom);
}

void TPrnPrinter::DrawGridCell(int width, bool firstPass, bool lastPass) {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    const bool firstRow = tableRow_ == 1;
    switch (GridTableBorder) {
        case gtColumns:
        case gtBoxColumns:
            left = right = true;
            break;
        case gtAll:
            left = right = top = bottom = true;
            break;
        case gtBoxRows:
            top = bottom = true;
            break;
        case gtHeaderBottom:
        case gtJustHeaderColBox:
            left = right = top = bottom = firstRow;
            break;
        case gtBoxHeader:
        case gtBelowHeader:
            bottom = firstRow;
            break;
        case gtJustHeaderBox:
            left = firstRow && x_ == tableBox_.left;
            right = firstRow && x_ + width == tableBox_.right;
            top = bottom = firstRow;
            break;
        case gtNone:
        case gtBottom:
        case gtTop:
        case gtTopBottom:
        case gtBox:
        case gtCustom:
            return;
    }
    const int lineTop = cellTop();
    const int lineBottom = lineTop + lineHeight_;
    setRulePen(false);
    if (left) canvas_->Line(x_, lineTop, x_, lineBottom);
    if (right) canvas_->Line(x_ + width, lineTop, x_ + width, lineBottom);
    if (top && firstPass) canvas_->Line(x_, lineTop, x_ + width, lineTop);
    if (bottom && lastPass) canvas_->Line(x_, lineBottom, x_ + width, lineBottom);
}

void TPrnPrinter::DrawTableOutline() {
    const TableBox& box = tableBox_;
    switch (GridTableBorder) {
        case gtBottom:
        case gtHeaderBottom:
            canvas_->Line(box.left, box.bottom, box.right, box.bottom);
            break;
        case gtTop:
            canvas_->Line(box.left, box.top, box.right, box.top);
            break;
        case gtTopBottom:
        case gtBoxColumns:
            canvas_->Line(box.left, box.top, box.right, box.top);
            canvas_->Line(box.left, box.bottom, box.right, box.bottom);
            break;
        case gtBox:
        case gtBoxHeader:
            canvas_->FrameRect(box.left, box.top, box.right, box.bottom);
            break;
        case gtBoxRows:
            canvas_->Line(box.left, box.top, box.left, box.bottom);
            canvas_->Line(box.right, box.top, box.right, box.bottom);
            break;
        default:
            break;
    }
}

void TPrnPrinter::DrawAccountingLines(int width, TAccountingBorderStyle lines) {
    const int ruleY = GetTopMarginPixels() + y_ - (lines.Contains(tbDoubleTop) ? 4 : 1) - lineRaise();
    int span = width;
    int start = x_;
    if (!lines.Contains(tbfull)) {
        span = static_cast<int>(std::nearbyint(0.8 * width));
        start = x_ + (width - span);
    }
    if (RightBracketAlign == pnDR) span -= canvas_->TextWidth(" DR");
    if (RightBracketAlign == pnCR) span -= canvas_->TextWidth(" CR");
    setRulePen(false);
    CanvasPen& pen = canvas_->Pen();
    if (lines.Contains(tbDash)) {
        pen.style = psDash;
    } else if (lines.Contains(tbDot)) {
        pen.style = psDot;
    }
    const auto rule = [&](int y) { canvas_->Line(start, y, start + span, y); };
    if (lines.Contains(tbSingleTop) || lines.Contains(tbDoubleTop)) rule(ruleY);
    if (lines.Contains(tbDoubleTop)) rule(ruleY + 7);
    if (lines.Contains(tbSingleBottom) || lines.Contains(tbDoubleBottom)) {
        if (lines.Contains(tbDoubleBottom)) rule(ruleY + lineHeight_ - 7);
        rule(ruleY + lineHeight_);
    }
    pen.style = psSolid;
}

}  // namespace tw
