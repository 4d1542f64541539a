#pragma once

#include "console/settingspages/editable_page.h"

class QFrame;

namespace tw {

class HtmlPopup;
class TOrvBreakSet;
class TOrvCheckBox;
class TOrvComboBox;
class TVettHyperLabel;

// Page 6, the micro-pause settings: monitoring on or off, the cycle's timings
// (cycle in minutes, rest and warning in seconds), the visual and audio reminders,
// the reminder's assistant and sound, and the quotes file. In a managed
// installation the document's MPPermissions lock single controls.
class TFrmMPSettings : public TFrmEditable {
    Q_OBJECT

  public:
    TFrmMPSettings(const PageContext& context, QWidget* parent);

    void ApplyPermissions() override;
    // Shows the note about micropauses below the text, as a click on "More Information" does.
    void HlblMore1Click();

    TOrvCheckBox* ChkMPEnabled;
    TOrvBreakSet* MPMBreakSet1;
    TOrvCheckBox* ChkVisualRem;
    TOrvCheckBox* ChkAudRem;
    TOrvComboBox* CmbRemStyle;
    TOrvComboBox* CmbRemSound;
    TOrvComboBox* MPQuotesFile;
    QFrame* Panel1;
    TVettHyperLabel* HlblMore1;
    HtmlPopup* HTMLPopup;
};

}  // namespace tw
