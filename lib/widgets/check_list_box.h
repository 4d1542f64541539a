#pragma once

#include <QListWidget>

namespace tw {

// A list whose every item carries a check box. ItemIndex is the current item
// (-1 when there is none).
class CheckListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit CheckListBox(QWidget* parent = nullptr);

    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index) { setCurrentRow(index); }
    // False for an index outside the list.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
};

}  // namespace tw
