#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/engine/column_format.h"
#include "print/engine/font_description.h"
#include "print/engine/print_types.h"

namespace tw {

class TPrnPrinter;

// The text and table settings of a printer at one moment: word wrap, table format,
// alignment, grid style, font and the column formats. Margins, page columns and the
// position on the page are not part of it.
class TPrnState {
  public:
    TPrnState() = default;
    TPrnState(const TPrnState&) = delete;
    TPrnState& operator=(const TPrnState&) = delete;

    // Column format N (1-based), growing the list when it is shorter.
    TColumnFormat& GetColumnFormat(int number);
    // An existing column format (1 to GetColumnCount).
    const TColumnFormat& ColumnFormat(int number) const {
        return *columnFormats_.at(static_cast<size_t>(number) - 1);
    }
    void SetColumnCount(int count);
    void ResetColumnFormats();
    void FreeColumnFormats() { columnFormats_.clear(); }
    int GetColumnCount() const { return static_cast<int>(columnFormats_.size()); }

    bool WordWrap = true;
    std::string TableFormat;
    TCurAlignment Alignment = caLeftJustify;
    TGridTableBorder GridTableBorder = gtNone;
    TVettFontClass Font;

  private:
    void growColumnFormats(int count);

    std::vector<std::unique_ptr<TColumnFormat>> columnFormats_;
};

// Saved states, the last pushed on top.
class TPrnStateStack {
  public:
    int Count() const { return static_cast<int>(states_.size()); }
    TPrnState* Peek() const { return states_.empty() ? nullptr : states_.back().get(); }
    std::unique_ptr<TPrnState> Pop();
    void Push(std::unique_ptr<TPrnState> state) { states_.push_back(std::move(state)); }

  private:
    std::vector<std::unique_ptr<TPrnState>> states_;
};

// A stack of a printer's states: a report pushes before it writes its own page
// header in the middle of the caller's document and pops afterwards, so the
// caller's font, table format and column settings come back exactly.
class TPrnStyle {
  public:
    explicit TPrnStyle(TPrnPrinter& printer) : printer_(printer) {}

    void PushState();
    // Puts the top state back on the printer and drops it; nothing without one.
    void PopState();
    std::unique_ptr<TPrnState> CaptureState() const;
    void ApplyState(const TPrnState& state);
    void ClearStack() { stack_.reset(); }

  private:
    TPrnPrinter& printer_;
    std::unique_ptr<TPrnStateStack> stack_;
};

}  // namespace tw
