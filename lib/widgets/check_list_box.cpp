/*
 * Makes each row of the list checkable as the model reports it inserted, and reads or writes check
 * states by row; a row outside the list reads as unchecked, and writing to it does nothing.
 */
#include "lib/widgets/check_list_box.h"

namespace tw {

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
    // Every item gets its check box as it arrives, however it was added.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    QListWidgetItem* entry = item(row);
                    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
                    // Qt draws the box only for an item with a check state, so one arriving
                    // without any gets Unchecked, while one that came with a state keeps it.
                    if (!entry->data(Qt::CheckStateRole).isValid()) entry->setCheckState(Qt::Unchecked);
                }
            });
}

bool CheckListBox::Checked(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry != nullptr && entry->checkState() == Qt::Checked;
}

void CheckListBox::SetChecked(int index, bool checked) {
    if (QListWidgetItem* entry = item(index)) entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace tw
