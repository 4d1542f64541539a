#pragma once

#include "console/settingspages/editable_page.h"

class QGroupBox;

namespace tw {

class TOrvCheckBox;
class TOrvRadioGroup;

// Page 7, the advanced settings of a standalone installation: what the agent
// counts as activity, and when the two reminders close. Nothing on it is locked.
class TFrmAdvancedBRSettings : public TFrmEditable {
    Q_OBJECT

  public:
    TFrmAdvancedBRSettings(const PageContext& context, QWidget* parent);

    QGroupBox* GroupBox1;
    TOrvCheckBox* OrvCheckBox1;
    TOrvCheckBox* OrvCheckBox2;
    TOrvCheckBox* OrvCheckBox3;
    TOrvCheckBox* OrvCheckBox4;
    TOrvRadioGroup* OrvRadioGroup1;
    TOrvRadioGroup* OrvRadioGroup2;
};

}  // namespace tw
