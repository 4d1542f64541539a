/*
 * Builds the advanced settings page: four bound activity check boxes in a two-by-two grid inside a
 * group box, then two bound radio groups for how the micro-pause and exercise-break messages
 * close. These are stacked vertically with the save button at the bottom right. MakeBound gives
 * each control its object name and settings field, which the binding and any lookup by name rely
 * on.
 */
#include "console/settingspages/advanced_settings_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/settingspages/settings_controls.h"

namespace tw {
namespace {

// The two groups differ only in object name, field and title. Item 0 is "close only once a break
// has been taken" and item 1 is "close at the end of the cycle" in both, so a stored choice reads
// the same on either group.
TOrvRadioGroup* closeBehaviour(QWidget* page, const char* name, std::string_view field,
                               const QString& caption) {
    auto* group = MakeBound<TOrvRadioGroup>(page, name, field);
    group->setTitle(caption);
    group->SetItems({QObject::tr("Close the form only once a break has been taken"),
                     QObject::tr("Close the form at the end of the cycle even if break not taken")});
    return group;
}

}  // namespace

TFrmAdvancedBRSettings::TFrmAdvancedBRSettings(const PageContext& context, QWidget* parent)
    : TFrmEditable(context, parent) {
    setObjectName(QStringLiteral("FrmAdvancedBRSettings"));
    setWindowTitle(QStringLiteral("FrmAdvancedBRSettings"));
    setMinimumSize(458, 359);

    GroupBox1 = new QGroupBox(tr("Activity Definition"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    OrvCheckBox1 = MakeBound<TOrvCheckBox>(GroupBox1, "OrvCheckBox1", element::ActivityOnKeyPress);
    OrvCheckBox1->setText(tr("On Key Press"));
    OrvCheckBox2 = MakeBound<TOrvCheckBox>(GroupBox1, "OrvCheckBox2", element::ActivityOnMouseClick);
    OrvCheckBox2->setText(tr("On Mouse Click"));
    OrvCheckBox3 = MakeBound<TOrvCheckBox>(GroupBox1, "OrvCheckBox3", element::ActivityOnMouseWheel);
    OrvCheckBox3->setText(tr("On Mouse Wheel Movement"));
    OrvCheckBox4 = MakeBound<TOrvCheckBox>(GroupBox1, "OrvCheckBox4", element::ActivityOnMouseMove);
    OrvCheckBox4->setText(tr("On Mouse Movement"));
    // Key press and mouse click take column 0, wheel and mouse movement column 1.
    auto* activity = new QGridLayout(GroupBox1);
    activity->addWidget(OrvCheckBox1, 0, 0);
    activity->addWidget(OrvCheckBox2, 1, 0);
    activity->addWidget(OrvCheckBox3, 0, 1);
    activity->addWidget(OrvCheckBox4, 1, 1);

    OrvRadioGroup1 = closeBehaviour(this, "OrvRadioGroup1", element::MPCloseOnCycleEnd,
                                    tr("Micropause Message Behaviour"));
    OrvRadioGroup2 = closeBehaviour(this, "OrvRadioGroup2", element::EBCloseOnCycleEnd,
                                    tr("Exercise Break Message Behaviour"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 16, 8, 8);
    page->setSpacing(8);
    page->addWidget(GroupBox1);
    page->addWidget(OrvRadioGroup1);
    page->addWidget(OrvRadioGroup2);
    // The stretch takes the spare height, so the groups stay at the top and the save button stays
    // at the bottom.
    page->addStretch();
    page->addWidget(AddSaveButton(), 0, Qt::AlignRight);
}

}  // namespace tw
