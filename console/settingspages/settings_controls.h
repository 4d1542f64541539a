#pragma once

#include <QLabel>
#include <initializer_list>
#include <string_view>

#include "console/settingsdoc/widgets/bound_controls.h"
#include "console/settingsdoc/widgets/break_set.h"

// The bound controls of the settings pages, made as the pages make them.
namespace tw {

// A bound control named Name, bound to Field (its name when Field is empty).
template <class Control>
Control* MakeBound(QWidget* parent, const char* name, std::string_view field = {}) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->SetFieldName(std::string(field));
    return control;
}

// A bound check box with its caption and hint.
TOrvCheckBox* MakeCheckBox(QWidget* parent, const char* name, std::string_view field, const QString& caption,
                           const QString& hint);

// A drop-down of "shown|value" items showing the first column and giving the
// second (owner-drawn, multi-column).
TOrvComboBox* MakeValueList(QWidget* parent, const char* name, std::string_view field,
                            std::initializer_list<const char*> items);

struct BreakSetDesign {
    const char* name;
    QString title;
    std::string_view cycleField;
    std::string_view restField;
    std::string_view warningField;
};

// A break set of 414 by 120 over three timings of the settings document: each
// field limited to the values the settings table accepts for its element, in that
// element's unit, and showing its default until a document is read.
TOrvBreakSet* MakeBreakSet(QWidget* parent, const BreakSetDesign& design);

// A label for a control, which its mnemonic focuses.
QLabel* MakeBuddyLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy);

}  // namespace tw
