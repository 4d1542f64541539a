#pragma once

#include "console/shell/page_registry.h"
#include "lib/widgets/radio_group.h"

namespace tw {

// Page 5, Break Debug: forces the agent's micro-pause or exercise-break cycle into
// the chosen state, for testing (Help menu, with the switch d only).
class TfrmBreakDebug : public TConsolePage {
    Q_OBJECT

  public:
    TfrmBreakDebug(const PageContext& context, QWidget* parent);

    void btnChangeMPStatusClick();
    void btnChangeEBStatusClick();

  private:
    void post(platform::WParam code);

    RadioGroup* rgStatus;
};

}  // namespace tw
