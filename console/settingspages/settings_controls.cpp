/*
 * Creates the bound controls the settings pages use, each given an object name and a field of the
 * settings document. MakeBreakSet takes the limits, units and margins of its three timings from
 * TimingRangeOf and fills them with the defaults in kBreakSettingsElements, so a new break set
 * shows values within its limits before any document is read.
 */
#include "console/settingspages/settings_controls.h"

#include <algorithm>
#include <utility>

#include "console/settingsdoc/bound_values.h"
#include "lib/break_settings_table.h"

namespace tw {
namespace {

TBreakUnit unitOf(const TimingRange& range) {
    // A range counted in 60-second units is shown in minutes; any other unit in seconds.
    return range.unitSeconds == kSecondsPerMinute ? buMin : buSec;
}

int documentDefault(std::string_view element) {
    const auto spec = std::ranges::find(kBreakSettingsElements, element, &ElementSpec::name);
    // 0 when the element is not in the table or its default is not a decimal integer.
    return spec == kBreakSettingsElements.end() ? 0 : DecimalInteger(spec->defaultValue).value_or(0);
}

}  // namespace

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
    // Column 2 of each "shown|value" item is what the list gives its field.
    list->SetMultiValueColumn(2);
    return list;
}

TOrvBreakSet* MakeBreakSet(QWidget* parent, const BreakSetDesign& design) {
    auto* set = new TOrvBreakSet(parent);
    set->setObjectName(QString::fromLatin1(design.name));
    // Every break set has this one fixed size; the pages lay out around it.
    set->setFixedSize(414, 120);
    set->SetTitle(design.title);
    set->SetFieldName_CycleLength(std::string(design.cycleField));
    set->SetFieldName_RestDuration(std::string(design.restField));
    set->SetFieldName_WarningPeriod(std::string(design.warningField));
    const std::pair<BreakField, std::string_view> fields[] = {{BreakField::Cycle, design.cycleField},
                                                              {BreakField::Rest, design.restField},
                                                              {BreakField::Warning, design.warningField}};
    for (const auto& [field, element] : fields) {
        const TimingRange range = TimingRangeOf(element);
        // Limits run from the range's lowest value to HighestEver, cast to 16 bits for the break
        // set.
        set->SetLimits(field, static_cast<uint16_t>(range.lowest), static_cast<uint16_t>(HighestEver(range)));
        // Only a change of unit changes the label's designed caption.
        if (set->Model().Unit(field) != unitOf(range)) set->SetUnit(field, unitOf(range));
        // A margin is set only for ranges with inside values; the others keep the break set's own.
        if (!range.inside.empty()) set->SetMargin(field, range.margin);
    }
    // As a bound break set reads a document: the warning widens the rest's limit first.
    set->SetData_Cycle(documentDefault(design.cycleField));
    set->SetData_Warning(documentDefault(design.warningField));
    set->SetData_Rest(documentDefault(design.restField));
    return set;
}

QLabel* MakeBuddyLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace tw
