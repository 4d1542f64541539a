#pragma once

#include <string>

#include "console/health/content_view.h"
#include "console/shell/page_registry.h"

namespace tw {

// The stress assessor's page of the console: the welcome document of the user's
// language, whose link "browserevent:1" opens the questionnaire.
class TFrmStreetWelcome : public TConsolePage {
    Q_OBJECT

  public:
    // The welcome document comes from the program folder's
    // Addins/Language/<language id>/Stress/, by the console's language.
    TFrmStreetWelcome(const PageContext& context, QWidget* parent);

    TContentView* WebBrowser1() const { return webBrowser1_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void WebBrowser1BeforeNavigate2(const std::string& address, bool& cancel);

    TContentView* webBrowser1_;
};

}  // namespace tw
