/*
 * Saves and restores a printer's text and table settings. CaptureState copies word wrap, table
 * format, alignment, grid style, font and every column format from the printer into a new
 * TPrnState. PushState stacks that copy, and PopState writes the top copy back with ApplyState
 * before dropping it.
 */
#include "print/engine/prn_style.h"

#include "print/engine/prn_printer.h"

namespace tw {

void TPrnState::growColumnFormats(int count) {
    while (GetColumnCount() < count) {
        columnFormats_.push_back(std::make_unique<TColumnFormat>(nullptr));
        // Idx is the 0-based position, one less than the number GetColumnFormat takes.
        columnFormats_.back()->Idx = static_cast<int16_t>(columnFormats_.size() - 1);
        columnFormats_.back()->WordWrap = WordWrap;
    }
}

TColumnFormat& TPrnState::GetColumnFormat(int number) {
    growColumnFormats(number);
    return *columnFormats_[static_cast<size_t>(number) - 1];
}

void TPrnState::SetColumnCount(int count) {
    // Zero or a negative count still leaves one column.
    if (count <= 0) count = 1;
    // Shrinking from 5 to 3 drops formats 4 and 5. The 3 kept are then reset to the state's
    // WordWrap.
    if (GetColumnCount() > count) columnFormats_.resize(static_cast<size_t>(count));
    ResetColumnFormats();
    growColumnFormats(count);
}

void TPrnState::ResetColumnFormats() {
    for (auto& format : columnFormats_)
        format->Reset(WordWrap);
}

std::unique_ptr<TPrnState> TPrnStateStack::Pop() {
    if (states_.empty()) return nullptr;
    std::unique_ptr<TPrnState> top = std::move(states_.back());
    states_.pop_back();
    return top;
}

std::unique_ptr<TPrnState> TPrnStyle::CaptureState() const {
    auto state = std::make_unique<TPrnState>();
    state->WordWrap = printer_.WordWrap();
    state->TableFormat = printer_.GetTableFormat();
    state->Alignment = printer_.Alignment;
    state->GridTableBorder = printer_.GridTableBorder;
    state->Font.Assign(printer_.Font());
    state->SetColumnCount(printer_.GetColumnCount());
    for (int i = 1; i <= printer_.GetColumnCount(); ++i) {
        state->GetColumnFormat(i).Assign(printer_.GetColumnFormat(i));
    }
    return state;
}

void TPrnStyle::PushState() {
    if (!stack_) stack_ = std::make_unique<TPrnStateStack>();
    stack_->Push(CaptureState());
}

void TPrnStyle::PopState() {
    if (!stack_ || stack_->Count() == 0) return;
    // Applies the state before Pop, because Pop's discarded result would destroy the object Peek
    // points to.
    ApplyState(*stack_->Peek());
    stack_->Pop();
}

void TPrnStyle::ApplyState(const TPrnState& state) {
    printer_.SetWordWrap(state.WordWrap);
    printer_.SetTableFormat(state.TableFormat);
    printer_.Alignment = state.Alignment;
    printer_.GridTableBorder = state.GridTableBorder;
    printer_.Font().Assign(state.Font);
    // Printer columns past the state's count keep their current formats.
    for (int i = 1; i <= state.GetColumnCount(); ++i) {
        printer_.GetColumnFormat(i).Assign(state.ColumnFormat(i));
    }
}

}  // namespace tw
