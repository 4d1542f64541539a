#pragma once

#include <QStyledItemDelegate>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/strings.h"
#include "lib/widgets/check_list_box.h"
#include "lib/widgets/list_items.h"
#include "lib/widgets/qt_convert.h"

// List controls whose items hold several columns separated by "|" in one item
// text: the control shows one column of each item (MultiDisplayColumn) and reports
// another as its value (MultiValueColumn). Columns are counted from 1; a missing
// column is empty and column 0 is always empty.
namespace tw {

inline constexpr std::string_view kColumnSeparator = "|";

// Column Column of an item text.
inline std::string ItemColumn(std::string_view itemText, int column) {
    return ExtractField(column, itemText, kColumnSeparator);
}

class IVettMultiColumn {
  public:
    // The shown text and the value of the selected item: its display or value
    // column with MultiColumn, else the whole item text; empty with no selection.
    virtual std::string GetText() const = 0;
    virtual std::string GetValue() const = 0;
    virtual bool GetMultiColumn() const = 0;
    virtual uint8_t GetMultiDisplayColumn() const = 0;
    virtual uint8_t GetMultiValueColumn() const = 0;
    // The first item whose column Column equals Text, compared without regard to
    // case (whether or not MultiColumn is set); -1 when none does.
    virtual int IndexOfValue(std::string_view text, int column) const = 0;
    virtual void SetMultiColumn(bool multiColumn) = 0;
    virtual void SetMultiDisplayColumn(uint8_t column) = 0;
    virtual void SetMultiValueColumn(uint8_t column) = 0;

  protected:
    ~IVettMultiColumn() = default;
};

// Draws an item as its display column while the control is multi-column, and as
// the whole item text otherwise. In a check list, a display column beginning with
// "*" is a heading: its text without the "*" across the whole row, no check box.
class MultiColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    MultiColumnDelegate(const IVettMultiColumn& control, bool drawsHeadings, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // What an item is drawn as, its text included.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    QString displayColumnOf(const QModelIndex& index) const;

    const IVettMultiColumn& control_;
    bool drawsHeadings_;
};

// The column behaviour over a drop-down (QComboBox) or a list (QListWidget).
template <class Base>
class TVettMultiColumnControl : public Base, public IVettMultiColumn {
  public:
    explicit TVettMultiColumnControl(QWidget* parent = nullptr) : Base(parent) {}

    std::string GetText() const override { return shownColumn(multiDisplayColumn_); }
    std::string GetValue() const override { return shownColumn(multiValueColumn_); }
    std::string Text() const { return GetText(); }
    std::string Value() const { return GetValue(); }
    std::string GetColumnText(int index, int column) const { return ItemColumn(itemText(index), column); }

    int IndexOfValue(std::string_view text, int column) const override {
        const QString wanted = toQString(text);
        for (int index = 0; index < ItemCountOf(*this); ++index) {
            if (toQString(GetColumnText(index, column)).compare(wanted, Qt::CaseInsensitive) == 0)
                return index;
        }
        return -1;
    }

    bool GetMultiColumn() const override { return multiColumn_; }
    uint8_t GetMultiDisplayColumn() const override { return multiDisplayColumn_; }
    uint8_t GetMultiValueColumn() const override { return multiValueColumn_; }

    // Switching on draws the items ourselves, all of one height (a drop-down
    // also stops being editable); switching off keeps our drawing, which then
    // draws whole items.
    void SetMultiColumn(bool multiColumn) override {
        multiColumn_ = multiColumn;
        if (multiColumn && delegate_ == nullptr) {
            delegate_ = new MultiColumnDelegate(*this, std::is_base_of_v<CheckListBox, Base>, this);
            if constexpr (std::is_base_of_v<QComboBox, Base>) this->setEditable(false);
            if constexpr (std::is_base_of_v<QListWidget, Base>) this->setUniformItemSizes(true);
            this->setItemDelegate(delegate_);
        }
        refresh();
    }
    void SetMultiDisplayColumn(uint8_t column) override {
        multiDisplayColumn_ = column;
        refresh();
    }
    void SetMultiValueColumn(uint8_t column) override { multiValueColumn_ = column; }

    // Our own drawing is in place (MultiColumn was switched on at least once).
    bool OwnerDrawn() const { return delegate_ != nullptr; }

  protected:
    std::string itemText(int index) const { return fromQString(ItemTextOf(*this, index)); }

  private:
    std::string shownColumn(int column) const {
        const int index = ItemIndexOf(*this);
        if (index < 0) return {};
        return multiColumn_ ? GetColumnText(index, column) : itemText(index);
    }
    void refresh() {
        this->updateGeometry();
        this->update();
        if constexpr (std::is_base_of_v<QListWidget, Base>) this->viewport()->update();
    }

    bool multiColumn_ = false;
    uint8_t multiDisplayColumn_ = 1;
    uint8_t multiValueColumn_ = 1;
    MultiColumnDelegate* delegate_ = nullptr;
};

class TVettMCComboBox : public TVettMultiColumnControl<QComboBox> {
    Q_OBJECT

  public:
    explicit TVettMCComboBox(QWidget* parent = nullptr);

  protected:
    // The closed drop-down shows the selected item's display column too.
    void initStyleOption(QStyleOptionComboBox* option) const override;
};

class TVettMCListBox : public TVettMultiColumnControl<QListWidget> {
    Q_OBJECT

  public:
    explicit TVettMCListBox(QWidget* parent = nullptr);
};

class TVettMCCheckListBox : public TVettMultiColumnControl<CheckListBox> {
    Q_OBJECT

  public:
    explicit TVettMCCheckListBox(QWidget* parent = nullptr);

    // The value column of item Index with MultiColumn, else its whole text.
    std::string GetItemValue(int index) const;
};

}  // namespace tw
