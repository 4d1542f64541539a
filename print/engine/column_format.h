#pragma once

#include <cstdint>

#include "print/engine/font_description.h"
#include "print/engine/page_canvas.h"
#include "print/engine/print_types.h"

namespace tw {

class TPrnPrinter;

// The settings of one table column beyond its alignment and width: the cell font
// and background, cell borders, accounting rules, word wrap and the room kept after
// right-aligned numbers. A format may belong to a printer (its defaults are then the
// printer's font and canvas brush) or stand alone, as in a saved printer state.
class TColumnFormat {
  public:
    explicit TColumnFormat(TPrnPrinter* printer);
    TColumnFormat(const TColumnFormat&) = delete;
    TColumnFormat& operator=(const TColumnFormat&) = delete;

    // Copies everything but Idx.
    void Assign(const TColumnFormat& source);
    void ResetFont();
    void ResetBrush();
    // Back to the defaults: font and brush, no rules, borders or bracket room.
    void Reset(bool wordWrap);
    // The alignment of this column's token in its printer's table format: 0 left,
    // 1 right, 2 centre, 3 justify; 0 without a printer or token.
    int GetAlignment() const;

    CanvasBrush Brush;
    TVettFontClass Font;
    int16_t Idx = 0;
    TCellBorders CellBorders;
    bool WordWrap = false;
    TAccountingBorderStyle AccountingLines;
    TRightBracketStyle RightAlignStyle = pnNone;

  private:
    TPrnPrinter* printer_;
};

}  // namespace tw
