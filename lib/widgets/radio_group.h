#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace tw {

// A framed group of radio buttons, one per item, of which at most one is chosen.
// ItemIndex is the chosen item, -1 when none is.
class RadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit RadioGroup(QWidget* parent = nullptr);
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& item);
    int Count() const;

    // The items run down the first column, then the next (one column by default).
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    int ItemIndex() const;
    // An index outside the items chooses none.
    void SetItemIndex(int index);

  signals:
    // The user chose another item.
    void itemIndexChanged(int index);

  private:
    void arrange();

    QButtonGroup* buttons_;
    QGridLayout* layout_;
    int columns_ = 1;
};

}  // namespace tw
