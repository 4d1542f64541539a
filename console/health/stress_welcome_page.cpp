/*
 * Shows the stress welcome document in a content view and intercepts its links: each real showing
 * navigates to Welcome.htm in the language's Stress content folder, and the before-navigate hook
 * opens the questionnaire modally for the open-questionnaire browser event.
 */
#include "console/health/stress_welcome_page.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "console/health/core/browser_event.h"
#include "console/health/core/content_folder.h"
#include "console/health/stress_window.h"
#include "lib/widgets/qt_convert.h"

namespace tw {

TFrmStreetWelcome::TFrmStreetWelcome(const PageContext& context, QWidget* parent)
    : TConsolePage(context, parent) {
    setObjectName("FrmStreetWelcome");
    webBrowser1_ = new TContentView(this);
    webBrowser1_->setObjectName("WebBrowser1");
    webBrowser1_->OnBeforeNavigate = [this](const std::string& address, bool& cancel) {
        WebBrowser1BeforeNavigate2(address, cancel);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webBrowser1_);
}

void TFrmStreetWelcome::showEvent(QShowEvent* event) {
    TConsolePage::showEvent(event);
    // A window restored from the task bar shows its pages again: only a real
    // showing starts afresh.
    if (event->spontaneous()) return;
    ConsoleContext& console = Context().console;
    const std::string folder =
        LanguageContentFolder(console.ProgramFolder(), console.Language().LanguageId(), "Stress");
    webBrowser1_->Navigate(toQString(folder + "Welcome.htm"));
}

void TFrmStreetWelcome::WebBrowser1BeforeNavigate2(const std::string& address, bool& cancel) {
    const std::optional<std::string> event = BrowserEvent(address);
    if (!event) return;
    // Every browser event address is cancelled, so the view never tries to follow one, even when
    // it is not the questionnaire's event.
    cancel = true;
    if (*event != kOpenQuestionnaireEvent) return;
    // exec blocks until the questionnaire closes; the dialog lives on the stack, so its answers go
    // with it.
    TfrmStress questionnaire(this);
    questionnaire.exec();
}

}  // namespace tw
