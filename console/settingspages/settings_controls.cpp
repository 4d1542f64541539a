#include "console/settingspages/settings_controls.h"

namespace tw {

TOrvCheckBox* MakeCheckBox(QWidget* parent, const char* name, std::string_view field, const QString& caption,
                           const QString& hint) {
    auto* box = MakeBound<TOrvCheckBox>(parent, name, field);
    box->setText(caption);
    box->setToolTip(hint);
    return box;
}

TOrvComboBox* MakeValueList(QWidget* parent, const char* name, std::string_view field,
                            std::initializer_list<const char*> items) {
    auto* list = MakeBound<TOrvComboBox>(parent, name, field);
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
    list->SetMultiColumn(true);
    list->SetMultiValueColumn(2);
    return list;
}

TOrvBreakSet* MakeBreakSet(QWidget* parent, const BreakSetDesign& design) {
    auto* set = new TOrvBreakSet(parent);
    set->setObjectName(QString::fromLatin1(design.name));
    set->setFixedSize(414, 120);
    set->SetTitle(design.title);
    set->SetFieldName_CycleLength(std::string(design.cycleField));
    set->SetFieldName_RestDuration(std::string(design.restField));
    set->SetFieldName_WarningPeriod(std::string(design.warningField));
    set->SetLimits(BreakField::Cycle, 1, 55);
    set->SetLimits(BreakField::Rest, 1, 4);
    set->SetLimits(BreakField::Warning, design.warningMinimum, design.warningMaximum);
    if (design.allMinutes) {
        set->SetUnit(BreakField::Rest, buMin);
        set->SetUnit(BreakField::Warning, buMin);
    }
    const auto [cycle, rest, warning] = design.cycleRestWarning;
    set->SetData_Cycle(cycle);
    set->SetData_Warning(warning);
    set->SetData_Rest(rest);
    return set;
}

QLabel* MakeBuddyLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace tw
