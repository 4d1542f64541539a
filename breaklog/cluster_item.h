#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "breaklog/cluster_types.h"

namespace tw {

class TClusterList;
class TClusterItems;

// One field definition of a table. Its value in the current record is read and
// written through the table that owns the collection.
class TClusterItem {
  public:
    explicit TClusterItem(TClusterItems* collection) : collection_(collection) {}
    TClusterItem(const TClusterItem&) = delete;
    TClusterItem& operator=(const TClusterItem&) = delete;

    std::string Caption;
    std::string FieldName;
    bool Required = false;
    int Size = 0;  // maximum length of text values; 0 = no limit
    bool IsKey = false;
    bool Visible = true;
    bool ReadOnly = false;
    TClusterItemKind Kind = ckData;
    TAlignment Alignment = taLeftJustify;
    int FieldIndex = 0;  // 0-based column inside a record text
    std::string DisplayFormat;

    TFieldType DataType() const { return dataType_; }
    // Also sets Alignment: numbers to the right, everything else to the left.
    void SetDataType(TFieldType type);

    // The stored width when positive, else 10 for short fields and Size + 2 for longer ones.
    int DisplayWidth() const;
    int StoredDisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int width) { displayWidth_ = width; }

    // Caption, or FieldName when there is none: how messages name the field.
    const std::string& CaptionOrName() const { return Caption.empty() ? FieldName : Caption; }
    std::string GetDisplayName() const;

    // Copies the definition except DisplayWidth and DisplayFormat.
    void Assign(const TClusterItem& source);

    TClusterList* Table() const;

    // The field's value in the current record: formatted, raw as a whole number
    // (0 when it is none) and raw as Boolean text.
    std::string AsString() const;
    int64_t AsInteger() const;
    bool AsBoolean() const;
    // The raw text of the field in the current record.
    std::string_view Value() const;

    // Assignments put the table into edit (or insert) state; false after a table
    // error (see TClusterList::LastError).
    bool SetAsString(std::string_view value);
    bool SetAsInteger(int64_t value);

    // The definition whose column, type, size, key and read-only flags apply to
    // this field's value: the item at position FieldIndex. Null when there is none.
    const TClusterItem* ValueDefinition() const;

  private:
    TClusterItems* collection_;
    TFieldType dataType_ = ftUnknown;
    int displayWidth_ = 0;
};

// The ordered field definitions of a table.
class TClusterItems {
  public:
    explicit TClusterItems(TClusterList* owner = nullptr) : owner_(owner) {}
    TClusterItems(const TClusterItems&) = delete;
    TClusterItems& operator=(const TClusterItems&) = delete;

    // Appends an item whose FieldIndex is its position.
    TClusterItem& Add();
    TClusterItem& AddFieldDef(std::string_view name, TFieldType type, int size, bool required, bool isKey);

    int Count() const { return static_cast<int>(items_.size()); }
    TClusterItem& operator[](int index) { return *items_[static_cast<size_t>(index)]; }
    const TClusterItem& operator[](int index) const { return *items_[static_cast<size_t>(index)]; }
    // The item at Index, or null outside the collection.
    const TClusterItem* At(int index) const;
    void Clear() { items_.clear(); }
    // Replaces the items by copies of Source's (TClusterItem::Assign, FieldIndex kept).
    void Assign(const TClusterItems& source);

    TClusterList* Owner() const { return owner_; }

  private:
    TClusterList* owner_;
    std::vector<std::unique_ptr<TClusterItem>> items_;
};

}  // namespace tw
