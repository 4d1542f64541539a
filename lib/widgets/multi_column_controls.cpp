/*
 * Paints list items as one '|'-separated column of their text, and makes the closed drop-down and
 * the check list's item values use the chosen columns. The delegate reads the control's settings
 * through its IVettMultiColumn reference on every call, so a new display column shows on the next
 * repaint without rebuilding anything.
 */
#include "lib/widgets/multi_column_controls.h"

#include <qdrawutil.h>

#include <QPainter>

namespace tw {

MultiColumnDelegate::MultiColumnDelegate(const IVettMultiColumn& control, bool drawsHeadings, QObject* parent)
    : QStyledItemDelegate(parent), control_(control), drawsHeadings_(drawsHeadings) {}

QString MultiColumnDelegate::displayColumnOf(const QModelIndex& index) const {
    // 'Paris|FR|75' with display column 2 gives 'FR'.
    return toQString(
        ItemColumn(fromQString(index.data(Qt::DisplayRole).toString()), control_.GetMultiDisplayColumn()));
}

void MultiColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (control_.GetMultiColumn()) option->text = displayColumnOf(index);
}

void MultiColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QString shown = control_.GetMultiColumn() ? displayColumnOf(index) : QString();
    // Headings exist only in controls built with drawsHeadings while MultiColumn is on; every
    // other item gets the usual drawing, with its text set by initStyleOption.
    if (!drawsHeadings_ || !shown.startsWith(QLatin1Char('*'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A focused row is drawn like a selected one.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QPalette& colors = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? colors.highlight() : colors.button());
    painter->setPen(selected ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::ButtonText));
    painter->setFont(option.font);
    // The text is indented 2 pixels, and mid(1) drops the '*'.
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown.mid(1));
    qDrawShadePanel(painter, option.rect, colors, false, 1);
    painter->restore();
}

TVettMCComboBox::TVettMCComboBox(QWidget* parent) : TVettMultiColumnControl<QComboBox>(parent) {}

void TVettMCComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    // GetText gives the current item's display column, or empty when nothing is selected.
    if (GetMultiColumn()) option->currentText = toQString(GetText());
}

TVettMCListBox::TVettMCListBox(QWidget* parent) : TVettMultiColumnControl<QListWidget>(parent) {}

TVettMCCheckListBox::TVettMCCheckListBox(QWidget* parent) : TVettMultiColumnControl<CheckListBox>(parent) {}

std::string TVettMCCheckListBox::GetItemValue(int index) const {
    return GetMultiColumn() ? GetColumnText(index, GetMultiValueColumn()) : itemText(index);
}

}  // namespace tw
