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

void TPrnPrinter::WriteRow(const std::string& text) {
    struct Column {
        ColumnSpec spec;
        bool grid = false;
        int width = 0;
    };
    std::vector<Column> columns;
    int total = 0;
    for (std::string& token : SplitTokens(tableFormat_, TokenSeparator)) {
        Column column;
        column.spec = ParseColumnFormat(token);
        column.grid = TableGrid && column.spec.width >= 0;
        column.width = UnitsToPixelsX(std::fabs(column.spec.width));
        total += column.width;
        columns.push_back(column);
    }
    std::vector<std::string> cells = SplitTokens(text, TokenSeparator);
    cells.resize(columns.size());

    const int leftMargin = GetLeftMarginPixels();
    const int edge =
        pageColumn_ == 1 ? leftMargin : UnitsToPixelsX(PageColSpace) + GetPrintAreaWidth() / 2 + leftMargin;
    int rowStart = edge;
    if (total + edge < GetColumnRight()) {
        if (Alignment == caRightJustify) {
            rowStart = leftMargin + GetColumnRight() - total;
        } else if (Alignment == caCenter) {
            rowStart = leftMargin + GetColumnLeft() + (GetColumnRight() - GetColumnLeft()) / 2 - total / 2;
        }
    }

    // The row's line height is that of its largest font.
    const TLineSpacing keptSpacing = lineSpacing_;
    int largest = canvas_->Font().size;
    for (const auto& format : columnFormats_)
        largest = std::max(largest, std::abs(format->Font.FontSize()));
    if (canvas_->Font().size < largest) {
        const int keptSize = canvas_->Font().size;
        canvas_->SetFontSize(largest);
        SetLineSpacing(lineSpacing_);
        canvas_->SetFontSize(keptSize);
    }
    if (tableRow_ == 1) {
        tableBox_.top = GetTopMarginPixels() + y_;
        tableBox_.left = rowStart;
        tableBox_.right = rowStart + total;
    }

    const int resolutionX = PrinterDpiX() / 300;
    bool firstPass = true;
    bool bordersSeen = false;
    bool more = false;
    TAccountingBorderStyle accounting;
    TCellBorders borders;
    TVettFontClass cellFont;
    do {
        more = false;
        x_ = rowStart;
        for (size_t i = 0; i < columns.size(); ++i) {
            const Column& column = columns[i];
            bool wrap = wordWrap_;
            cellFont.Assign(font_);
            TRightBracketStyle bracket = RightBracketAlign;
            std::string cell = cells[i];
            if (cell.find("{$") != std::string::npos) cell = ExpandTokens(cell);
            if (i < columnFormats_.size()) {
                const TColumnFormat& format = *columnFormats_[i];
                cellFont.Assign(format.Font);
                const int top = GetTopMarginPixels() + y_;
                canvas_->FillRect(x_, top, x_ + column.width, top + lineHeight_, format.Brush);
                bracket = format.RightAlignStyle;
                accounting = format.AccountingLines;
                borders = format.CellBorders;
                wrap = format.WordWrap;
            }
            if (column.grid) borders = kAllBorders;
            bordersSeen = bordersSeen || borders.Intersects({cbBottom, cbLeft, cbRight});
            SetCanvasFont(cellFont);
            takeLineTokens(cell, accounting);

            if (wrap) {
                std::string rest = cell;
                SplitToWidth(cell, rest, column.width);
                const size_t lineFeed = cell.find('\n');
                if (lineFeed != std::string::npos) {
                    rest = cell.substr(lineFeed + 1) + rest;
                    cell.erase(lineFeed);
                }
                cells[i] = rest;
                more = more || !rest.empty();
            } else {
                cell = TruncateToWidth(cell, column.width);
                cells[i].clear();
            }

            const int textWidth = canvas_->TextWidth(cell);
            int offset = 0;
            if (column.spec.alignment == 1) {
                const char* mark = bracketMark(bracket);
                offset = mark && !cell.ends_with(mark) ? column.width - canvas_->TextWidth(cell + mark)
                                                       : column.width - textWidth;
            } else if (column.spec.alignment == 2) {
                offset = (column.width - textWidth) / 2;
            }
            const int inset = (column.grid || !borders.Empty()) ? resolutionX * 6 : 0;
            if (textWidth < column.width - inset) {
                if (column.spec.alignment == 1) offset -= inset;
                if (column.spec.alignment == 0 || column.spec.alignment == 3) offset += inset;
            }
            if (column.spec.alignment == 3) {
                const int keptX = x_;
                WriteJustified(x_ + offset - leftMargin, x_ + column.width - resolutionX * 12 - leftMargin,
                               cell);
                x_ = keptX;
            } else {
                canvas_->TextOut(x_ + offset, GetTopMarginPixels() + y_, cell);
            }

            if (!accounting.Empty()) DrawAccountingLines(column.width, accounting);
            if (column.grid || !borders.Empty()) {
                DrawCellBorders(column.width, firstPass, borders, false);
            } else if (GridTableBorder != gtNone) {
                DrawGridCell(column.width, firstPass, false);
            }
            x_ += column.width;
        }
        firstPass = false;
        if (more) NewLine();
    } while (more);

    // The closing lines under the row's last line.
    if (TableGrid || GridTableBorder != gtNone || bordersSeen) {
        x_ = rowStart;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i < columnFormats_.size()) borders = columnFormats_[i]->CellBorders;
            if (columns[i].grid) borders = kAllBorders;
            if (columns[i].grid || !borders.Empty()) DrawCellBorders(columns[i].width, false, borders, true);
            if (GridTableBorder != gtNone) DrawGridCell(columns[i].width, false, true);
            x_ += columns[i].width;
        }
    }
    NewLine();
    ++tableRow_;
    tableBox_.bottom = GetTopMarginPixels() + y_;
    SetLineSpacing(keptSpacing);
    SetCanvasFont(font_);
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
