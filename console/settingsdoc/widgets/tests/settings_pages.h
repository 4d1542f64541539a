/*
 * Builds the micro-pause, exercise-break and advanced settings pages for tests as bare widget
 * trees, with no layout or captions. Each control is created under its page or a group box, with
 * its object name, its bound field, and its items or limits. Every bound control goes through
 * bound(), and breakSet() derives a break set's three field names from one prefix. Each page
 * function returns only the owning pointer to the page. The controls are handed to Qt parents, so
 * they are destroyed with the page and callers find them again by object name.
 */
#pragma once

#include <QGroupBox>
#include <QWidget>
#include <memory>

#include "console/settingsdoc/widgets/bound_controls.h"
#include "console/settingsdoc/widgets/break_set.h"

// The bound controls of the micro-pause, exercise-break and advanced settings
// pages, named, bound and set up as those pages set them up.
namespace tw::testing {

// Items are written as "caption|value" strings. With multiColumn the box is switched to
// multi-column mode with SetMultiValueColumn(2), as the reminder style and sound boxes are; the
// quote-file box keeps plain items.
inline void addItems(TOrvComboBox* box, std::initializer_list<const char*> items, bool multiColumn) {
    for (const char* item : items)
        box->addItem(item);
    if (multiColumn) {
        box->SetMultiColumn(true);
        box->SetMultiValueColumn(2);
    }
}

// Creates the control under Parent, so the returned pointer need not be kept. The default empty
// Field gives the control an empty field name, as the exercise check boxes and the quote-file box
// have.
template <class Control>
Control* bound(QWidget* parent, const char* name, std::string_view field = {}) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->SetFieldName(std::string(field));
    return control;
}

// Field names are Prefix followed by CycleLength, RestDuration and WarningPeriod, so "MP" gives
// "MPCycleLength". The cycle limits (1 to 55) and rest limits (1 to 4) are the same for both
// pages; only the warning limits come from the caller.
inline TOrvBreakSet* breakSet(QWidget* page, const char* name, std::string_view prefix,
                              uint16_t warningMinimum, uint16_t warningMaximum, std::array<int, 3> designed,
                              bool allMinutes) {
    auto* set = new TOrvBreakSet(page);
    set->setObjectName(name);
    set->resize(414, 120);
    set->SetFieldName_CycleLength(std::string(prefix) + "CycleLength");
    set->SetFieldName_RestDuration(std::string(prefix) + "RestDuration");
    set->SetFieldName_WarningPeriod(std::string(prefix) + "WarningPeriod");
    set->SetLimits(BreakField::Cycle, 1, 55);
    set->SetLimits(BreakField::Rest, 1, 4);
    set->SetLimits(BreakField::Warning, warningMinimum, warningMaximum);
    // Designed holds cycle, rest and warning in that order; micro-pause {5, 4, 5} sets cycle 5,
    // rest 4 and warning 5.
    set->SetData_Cycle(designed[0]);
    set->SetData_Rest(designed[1]);
    set->SetData_Warning(designed[2]);
    // Only the exercise set switches rest and warning to minutes. Without allMinutes, the set's
    // own default units stay.
    if (allMinutes) {
        set->SetUnit(BreakField::Rest, buMin);
        set->SetUnit(BreakField::Warning, buMin);
    }
    return set;
}

// The warning runs from 2 to 999 here, against 1 to 54 on the exercise page. The quote-file box
// has no field and holds only "Wisdom".
inline std::unique_ptr<QWidget> microPausePage() {
    auto page = std::make_unique<QWidget>();
    bound<TOrvCheckBox>(page.get(), "ChkMPEnabled", "MPEnabled");
    breakSet(page.get(), "MPMBreakSet1", "MP", 2, 999, {5, 4, 5}, false);
    bound<TOrvCheckBox>(page.get(), "ChkVisualRem", "UseMPVisual");
    bound<TOrvCheckBox>(page.get(), "ChkAudRem", "UseMPSound");
    addItems(bound<TOrvComboBox>(page.get(), "CmbRemStyle", "MPReminderStyle"),
             {"No Actor|NoActor", "Keyboard Kid|KeyboardKid", "Little Pig|pig"}, true);
    addItems(bound<TOrvComboBox>(page.get(), "CmbRemSound", "MPReminderSound"),
             {"Soft|1", "Normal|2", "Loud|3"}, true);
    addItems(bound<TOrvComboBox>(page.get(), "MPQuotesFile"), {"Wisdom"}, false);
    return page;
}

// The reminder controls reuse the micro-pause page's object names (ChkVisualRem, ChkAudRem,
// CmbRemStyle, CmbRemSound), because names are looked up per page, as the lock tables do. Only the
// bound fields differ.
inline std::unique_ptr<QWidget> exerciseBreakPage() {
    auto page = std::make_unique<QWidget>();
    bound<TOrvCheckBox>(page.get(), "ChkEBEnabled", "EBEnabled");
    breakSet(page.get(), "EBBreakSet", "EB", 1, 54, {30, 3, 5}, true);
    bound<TOrvCheckBox>(page.get(), "ChkVisualRem", "UseEBVisual");
    bound<TOrvCheckBox>(page.get(), "ChkAudRem", "UseEBSound");
    addItems(bound<TOrvComboBox>(page.get(), "CmbRemStyle", "EBReminderStyle"),
             {"No Actor|NoActor", "Show excersies|ShowEx", "Keyboard Kid|KeyboardKid", "Little Pig|pig"},
             true);
    addItems(bound<TOrvComboBox>(page.get(), "CmbRemSound", "EBReminderSound"),
             {"Soft|1", "Normal|2", "Loud|3"}, true);
    bound<TOrvCheckBox>(page.get(), "ChkEnforce", "EBEnforcedBreak");
    bound<TOrvCheckBox>(page.get(), "ChkAudDesc", "DescExAudibly");
    auto* exercises = new QGroupBox("Excerises", page.get());
    for (const char* name : {"Shakes", "Curls", "Chin", "Horizontal", "Squeeze", "Turns", "Vertical",
                             "Circles", "Posture", "Wrist", "Extension"})
        bound<TOrvCheckBox>(exercises, name);
    return page;
}

inline std::unique_ptr<QWidget> advancedPage() {
    auto page = std::make_unique<QWidget>();
    auto* activity = new QGroupBox("Activity Definition", page.get());
    bound<TOrvCheckBox>(activity, "OrvCheckBox1", "ActivityOnKeyPress");
    bound<TOrvCheckBox>(activity, "OrvCheckBox2", "ActivityOnMouseClick");
    bound<TOrvCheckBox>(activity, "OrvCheckBox3", "ActivityOnMouseWheel");
    bound<TOrvCheckBox>(activity, "OrvCheckBox4", "ActivityOnMouseMove");
    // Both radio groups get the same two items in the same order; only their object name and field
    // differ.
    for (const auto& [name, field] : {std::pair{"OrvRadioGroup1", "MPCloseOnCycleEnd"},
                                      std::pair{"OrvRadioGroup2", "EBCloseOnCycleEnd"}}) {
        bound<TOrvRadioGroup>(page.get(), name, field)
            ->SetItems({"Close the form only once a break has been taken",
                        "Close the form at the end of the cycle even if break not taken"});
    }
    return page;
}

}  // namespace tw::testing
