/*
 * Implements how each settings-bound control shows a value taken from the settings document, and
 * how the check list and the grid build their fragments for a save. The conversions come from
 * bound_values.h. The check box, spin edit and picker keep their state when the text does not
 * convert.
 */
#include "console/settingsdoc/widgets/bound_controls.h"

#include "console/settingsdoc/bound_values.h"

namespace tw {

void ShowBoundValue(QLineEdit& edit, std::string_view value) {
    edit.setText(toQString(value));
}

void ShowBoundValue(QPlainTextEdit& memo, std::string_view value) {
    memo.setPlainText(toQString(MemoTextFromValue(value)));
}

void ShowBoundValue(QCheckBox& checkBox, std::string_view value) {
    // Text that gives no boolean leaves the check state as it was.
    if (const std::optional<bool> checked = CheckedFromText(value)) checkBox.setChecked(*checked);
}

void ShowBoundValue(RadioGroup& group, std::string_view value) {
    // RadioIndexFromText gets the current index and the item count along with the text, and its
    // result is the index shown.
    group.SetItemIndex(RadioIndexFromText(value, group.ItemIndex(), group.Count()));
}

void ShowBoundValue(QSpinBox& spinEdit, std::string_view value) {
    if (const std::optional<int> number = DecimalInteger(value)) spinEdit.setValue(*number);
}

void ShowBoundValue(TVettMCZComboBox& comboBox, std::string_view value) {
    comboBox.setCurrentIndex(comboBox.IndexOfValue(value, comboBox.GetMultiValueColumn()));
}

void ShowBoundValue(TVettPVDateTimePicker& picker, std::string_view value) {
    if (const std::optional<TDateTime> read = DateTimeFromText(value, picker.GetValueFormat()))
        picker.SetDateTime(*read);
}

std::string BoundValueOf(const TVettPVDateTimePicker& picker) {
    return DateTimeValueText(picker.DateTime(), picker.GetValueFormat());
}

std::string TOrvCheckListBox::itemKey(int index) const {
    return CheckListItemKey(GetItemValue(index));
}

std::string TOrvCheckListBox::GetAsXML() const {
    // With IgnoreXML set, the list contributes an empty string rather than an empty element.
    if (ignoreXml_) return {};
    std::vector<CheckListEntry> entries;
    // Every item gives an entry, even one whose key is empty, although SetAsXML skips such items.
    for (int index = 0; index < count(); ++index)
        entries.push_back({itemKey(index), Checked(index)});
    return CheckListFragment(GetFieldName(), entries);
}

void TOrvCheckListBox::SetAsXML(std::string_view xmlText) {
    // Finds the list's own element (by field name, else by object name) once, then reads each
    // item's member from that fragment.
    const std::string own = ExtractXMLValue(fromQString(objectName()), GetFieldName(), xmlText);
    for (int index = 0; index < count(); ++index) {
        const std::string key = itemKey(index);
        // Items with an empty key keep their check mark. Every other item is set from its member
        // in own.
        if (!key.empty()) SetChecked(index, CheckListItemChecked(own, key));
    }
}

std::string TOrvStringGrid::GetAsXML() const {
    // rows starts empty and is filled below, with one vector of cell texts per row.
    StringGridContent grid{fieldName_, rowTag_, columnTags_, columnCount(), {}};
    for (int row = 0; row < rowCount(); ++row) {
        std::vector<std::string>& cells = grid.rows.emplace_back();
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            // A cell that was never given an item counts as empty text.
            cells.push_back(cell != nullptr ? fromQString(cell->text()) : std::string());
        }
    }
    return StringGridFragment(grid);
}

}  // namespace tw
