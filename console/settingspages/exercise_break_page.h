#pragma once

#include "console/settingsdoc/widgets/bound_controls.h"
#include "console/settingspages/editable_page.h"

class QGroupBox;
class QLabel;

namespace tw {

class TOrvBreakSet;

// The spoken-description switch: shown from DescExAudibly, which the exercise coach
// follows, and saved there and as EBAudibleEx, so that the two keys agree.
class TSpokenDescriptionsCheckBox : public TOrvCheckBox {
    Q_OBJECT

  public:
    using TOrvCheckBox::TOrvCheckBox;
    std::string GetAsXML() const override;
};

// Page 3, the exercise-break settings: monitoring on or off, the cycle's timings
// (all in minutes), the visual and audio reminders, the reminder's style and
// sound, enforcement, the spoken descriptions and the eleven exercises; with a
// warning when the exercise cycle comes too close to the micro-pause cycle. In a
// managed installation the document's EBPermissions lock single controls.
class TFrmExceriseBreaks : public TFrmEditable {
    Q_OBJECT

  public:
    TFrmExceriseBreaks(const PageContext& context, QWidget* parent);

    void ApplyPermissions() override;
    // Shows the warning while the two cycles stand too close.
    void UpdateCloseWarning();

    TOrvCheckBox* ChkEBEnabled;
    TOrvBreakSet* EBBreakSet;
    TOrvCheckBox* ChkVisualRem;
    TOrvCheckBox* ChkAudRem;
    TOrvComboBox* CmbRemStyle;
    TOrvComboBox* CmbRemSound;
    TOrvCheckBox* ChkEnforce;
    TSpokenDescriptionsCheckBox* ChkAudDesc;
    QLabel* lblEBCloseError;
    QGroupBox* Excerises;

  protected:
    void FormShow() override;
};

}  // namespace tw
