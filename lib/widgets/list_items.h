#pragma once

#include <QComboBox>
#include <QListWidget>

// One way to read the items of the suite's list controls, drop-down or list, so
// the column, zoom and paired-value behaviour is written once for both.
namespace tw {

inline int ItemCountOf(const QComboBox& control) {
    return control.count();
}
inline int ItemCountOf(const QListWidget& control) {
    return control.count();
}

inline QString ItemTextOf(const QComboBox& control, int index) {
    return control.itemText(index);
}
inline QString ItemTextOf(const QListWidget& control, int index) {
    const QListWidgetItem* item = control.item(index);
    return item != nullptr ? item->text() : QString();
}

// The selected item, -1 when there is none.
inline int ItemIndexOf(const QComboBox& control) {
    return control.currentIndex();
}
inline int ItemIndexOf(const QListWidget& control) {
    return control.currentRow();
}

}  // namespace tw
