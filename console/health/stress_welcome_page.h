#pragma once

#include <QWidget>
#include <string>

#include "console/health/content_view.h"

namespace tw {

class TVettLanguage;

// The stress assessor's page of the console: the welcome document of the user's
// language, whose link "browserevent:1" opens the questionnaire.
class TFrmStreetWelcome : public QWidget {
    Q_OBJECT

  public:
    // ProgramFolder holds Addins/Language/<language id>/Stress/.
    explicit TFrmStreetWelcome(std::string programFolder, QWidget* parent = nullptr);

    // The console's language object; only its language id is used. Without one
    // the English pages are shown.
    void SetLanguage(TVettLanguage* language) { FLanguage = language; }

    TContentView* WebBrowser1() const { return webBrowser1_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void WebBrowser1BeforeNavigate2(const std::string& address, bool& cancel);

    std::string programFolder_;
    TVettLanguage* FLanguage = nullptr;
    TContentView* webBrowser1_;
};

}  // namespace tw
