/*
 * Holds one radio button per item in an exclusive QButtonGroup whose ids are the item positions,
 * and lays them out with arrange in a grid filled column by column; each change to the items or to
 * Columns calls arrange again.
 */
#include "lib/widgets/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace tw {

RadioGroup::RadioGroup(QWidget* parent) : RadioGroup(QString(), parent) {}

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)), layout_(new QGridLayout(this)) {
    // idClicked comes only from clicks, so SetItemIndex never emits itemIndexChanged.
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemIndexChanged);
}

QStringList RadioGroup::Items() const {
    QStringList items;
    for (QAbstractButton* button : buttons_->buttons())
        items << button->text();
    return items;
}

void RadioGroup::SetItems(const QStringList& items) {
    // Old buttons are removed and deleted first, so the new ids start again at 0.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (const QString& item : items)
        AddItem(item);
}

void RadioGroup::AddItem(const QString& item) {
    auto* button = new QRadioButton(item, this);
    // The id is the count before adding, giving ids 0, 1, 2 in order.
    buttons_->addButton(button, Count());
    arrange();
}

void RadioGroup::SetColumns(int columns) {
    // Values below 1 become 1, which keeps arrange from dividing by zero.
    columns_ = std::max(columns, 1);
    arrange();
}

void RadioGroup::arrange() {
    const int count = Count();
    // Rows round up: 5 items in 2 columns give 3 rows, and item 3 goes to row 0, column 1 (3 % 3,
    // 3 / 3).
    const int rows = (count + columns_ - 1) / columns_;
    for (int index = 0; index < count; ++index)
        layout_->removeWidget(buttons_->button(index));
    for (int index = 0; index < count; ++index)
        layout_->addWidget(buttons_->button(index), index % rows, index / rows);
}

int RadioGroup::Count() const {
    return static_cast<int>(buttons_->buttons().size());
}

int RadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never lets its last checked button go.
    buttons_->setExclusive(false);
    // With exclusivity off the checked button can be unchecked; turning it back on leaves none
    // checked, so ItemIndex gives -1.
    if (QAbstractButton* checked = buttons_->checkedButton()) checked->setChecked(false);
    buttons_->setExclusive(true);
}

}  // namespace tw
