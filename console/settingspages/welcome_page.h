#pragma once

#include "console/shell/page_registry.h"

namespace tw {

// Page 1, the welcome page of the registry: an empty white page.
class TfrmWelcome : public TConsolePage {
    Q_OBJECT

  public:
    TfrmWelcome(const PageContext& context, QWidget* parent);
};

}  // namespace tw
