/*
 * Field definitions of a TClusterList and access to their values in the table's current record.
 * Each item reaches its table through the TClusterItems collection that holds it. Reads take the
 * definition at FieldIndex (ValueDefinition) and cut the value out of the current record text;
 * writes go through TClusterList::AssignValue. The collection owns its items and numbers each by
 * its position when it is added.
 */
#include "breaklog/cluster_item.h"

#include "breaklog/cluster_list.h"
#include "lib/date_text.h"
#include "lib/float_format.h"
#include "lib/numbers.h"
#include "lib/strings.h"

namespace tw {

void TClusterItem::SetDataType(TFieldType type) {
    dataType_ = type;
    // Changing the type resets the alignment, so Assign copies the source's Alignment after this
    // call.
    Alignment = DefaultAlignment(type);
}

int TClusterItem::DisplayWidth() const {
    if (displayWidth_ > 0) return displayWidth_;
    // Size 8 gives 10; Size 30 gives 32.
    return Size <= 10 ? 10 : Size + 2;
}

std::string TClusterItem::GetDisplayName() const {
    return FieldName.empty() ? "TClusterItem" : FieldName;
}

void TClusterItem::Assign(const TClusterItem& source) {
    FieldName = source.FieldName;
    Caption = source.Caption;
    SetDataType(source.DataType());
    Size = source.Size;
    Required = source.Required;
    IsKey = source.IsKey;
    Visible = source.Visible;
    ReadOnly = source.ReadOnly;
    Kind = source.Kind;
    Alignment = source.Alignment;
    FieldIndex = source.FieldIndex;
}

TClusterList* TClusterItem::Table() const {
    return collection_ ? collection_->Owner() : nullptr;
}

const TClusterItem* TClusterItem::ValueDefinition() const {
    // The definition is found by FieldIndex in the same collection, so an item whose FieldIndex
    // points at another item takes that item's type, size and flags.
    return collection_ ? collection_->At(FieldIndex) : nullptr;
}

std::string_view TClusterItem::Value() const {
    const TClusterList* table = Table();
    if (!table || !ValueDefinition()) return {};
    // FieldIndex counts from 0 and record columns from 1: FieldIndex 2 reads column 3.
    return table->CurrentValue(FieldIndex + 1);
}

std::string TClusterItem::AsString() const {
    const TClusterItem* definition = ValueDefinition();
    if (!definition) return {};
    const std::string_view raw = Value();
    const TFieldType type = definition->DataType();
    // Text that is not a number formats as zero. A date that does not parse falls through to the
    // raw text.
    if (type == ftCurrency && DisplayFormat.empty()) return FormatFloat("$0.00", StrToFloatOrZero(raw));
    if (!DisplayFormat.empty()) {
        if (IsNumberType(type)) return FormatFloat(DisplayFormat, StrToFloatOrZero(raw));
        if (IsDateType(type)) {
            if (const auto value = TryStrToDateTime(raw)) return FormatDateTime(DisplayFormat, *value);
        }
    }
    return std::string(raw);
}

int64_t TClusterItem::AsInteger() const {
    return StrToInt64OrZero(Value());
}

bool TClusterItem::AsBoolean() const {
    return IsTrueText(Value());
}

bool TClusterItem::SetAsString(std::string_view value) {
    TClusterList* table = Table();
    // False when the item belongs to no table.
    return table && table->AssignValue(*this, value);
}

bool TClusterItem::SetAsInteger(int64_t value) {
    return SetAsString(IntToText(value));
}

TClusterItem& TClusterItems::Add() {
    items_.push_back(std::make_unique<TClusterItem>(this));
    // The new item's position is its index: the third item added gets 2.
    items_.back()->FieldIndex = Count() - 1;
    return *items_.back();
}

TClusterItem& TClusterItems::AddFieldDef(std::string_view name, TFieldType type, int size, bool required,
                                         bool isKey) {
    TClusterItem& item = Add();
    item.FieldName = name;
    item.SetDataType(type);
    item.Size = size;
    item.Required = required;
    item.IsKey = isKey;
    return item;
}

const TClusterItem* TClusterItems::At(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

void TClusterItems::Assign(const TClusterItems& source) {
    // Without this check, Clear would destroy the source items before they were copied.
    if (&source == this) return;
    Clear();
    for (const auto& item : source.items_)
        Add().Assign(*item);
}

}  // namespace tw
