#include "print/engine/column_format.h"

#include "print/engine/prn_printer.h"

namespace tw {

TColumnFormat::TColumnFormat(TPrnPrinter* printer) : printer_(printer) {
    ResetFont();
    ResetBrush();
    // A column made while a table is being written wraps like the columns the
    // printer already has, not by a default of its own.
    if (printer_) WordWrap = printer_->WordWrap();
}

void TColumnFormat::Assign(const TColumnFormat& source) {
    Brush = source.Brush;
    Font.Assign(source.Font);
    AccountingLines = source.AccountingLines;
    WordWrap = source.WordWrap;
    RightAlignStyle = source.RightAlignStyle;
    CellBorders = source.CellBorders;
}

void TColumnFormat::ResetFont() {
    if (printer_) Font.Assign(printer_->Font());
}

void TColumnFormat::ResetBrush() {
    if (printer_) Brush = printer_->GetPageCanvas().Brush();
}

void TColumnFormat::Reset(bool wordWrap) {
    ResetFont();
    ResetBrush();
    AccountingLines = {};
    WordWrap = wordWrap;
    RightAlignStyle = pnNone;
    CellBorders = {};
}

int TColumnFormat::GetAlignment() const {
    if (!printer_) return 0;
    std::vector<std::string> tokens = SplitTokens(printer_->GetTableFormat(), printer_->TokenSeparator);
    if (Idx < 0 || static_cast<size_t>(Idx) >= tokens.size()) return 0;
    return printer_->ParseColumnFormat(tokens[static_cast<size_t>(Idx)]).alignment;
}

}  // namespace tw
