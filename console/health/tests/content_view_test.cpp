/*
 * Tests the content view through the stress welcome page and on its own: the staged welcome and
 * its questionnaire link, the matching of browser events, the choice of language folder with
 * English as fallback, the missing-page notice, and how each kind of link is handled. Clicks are
 * simulated by emitting anchorClicked, and any modal dialog is caught with onNextModal and closed
 * at once, so no test blocks.
 */
#include "console/health/content_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "console/health/stress_welcome_page.h"
#include "console/health/stress_window.h"
#include "console/health/tests/modal.h"
#include "console/health/tests/page_fixture.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

using testing::HealthPageHost;
using testing::onNextModal;

// Follows a link of the page shown, as a click on it does.
void click(TContentView* view, const QString& href) {
    // Emitting the signal goes through whatever the view connected to anchorClicked, without the
    // link having to be laid out on screen.
    emit view->anchorClicked(QUrl(href));
}

// Whether following Href opened the questionnaire (which is then closed).
bool opensQuestionnaire(TContentView* view, const QString& href) {
    bool opened = false;
    // The handler is registered before the click because exec blocks; it records whether the
    // questionnaire was visible and rejects it so exec returns.
    onNextModal([&](QWidget* modal) {
        if (auto* stress = qobject_cast<TfrmStress*>(modal)) {
            opened = stress->isVisible();
            stress->reject();
        }
    });
    click(view, href);
    // Pending events run so any deferred work from the click has finished before Opened is read.
    QCoreApplication::processEvents();
    return opened;
}

TEST(StressWelcomePage, ShowsTheStagedWelcomeWithTheQuestionnaireLink) {
    // The host uses the staged program folder, and the default language 1033 picks its Stress
    // welcome.
    HealthPageHost host(TIDEWELL_STAGE_DIR "/");
    TFrmStreetWelcome page(host.pageContext, nullptr);
    page.show();
    TContentView* view = page.WebBrowser1();
    EXPECT_EQ(view->CurrentAddress().toLocalFile(),
              QString(TIDEWELL_STAGE_DIR "/Addins/Language/1033/Stress/Welcome.htm"));
    EXPECT_FALSE(view->ShowsMissingPage());
    EXPECT_TRUE(view->toHtml().contains("href=\"browserevent:1\"")) << fromQString(view->toHtml());
    EXPECT_TRUE(opensQuestionnaire(view, "browserevent:1"));
}

TEST(StressWelcomePage, BrowserEventsOpenOnlyTheQuestionnaireAndAreNeverFollowed) {
    HealthPageHost host;
    host.page("Addins/Language/1033/Stress/Welcome.htm", "<a href=\"browserevent:1\">Start</a>");
    TFrmStreetWelcome page(host.pageContext, nullptr);
    page.show();
    TContentView* view = page.WebBrowser1();
    const QUrl welcome = view->CurrentAddress();
    std::vector<std::string> opened;
    view->OpenExternal = [&](const std::string& address) { opened.push_back(address); };

    struct Case {
        const char* href;
        bool opens;
    };
    // The scheme's case is ignored, but the event number must be exactly 1: empty, 2 and 11 are
    // refused; in each case the view stays on the welcome page and nothing goes to the desktop.
    for (const Case& c :
         {Case{"browserevent:1", true}, Case{"BROWSEREVENT:1", true}, Case{"BrowserEvent:1", true},
          Case{"browserevent:2", false}, Case{"browserevent:", false}, Case{"browserevent:11", false}}) {
        EXPECT_EQ(opensQuestionnaire(view, c.href), c.opens) << c.href;
        EXPECT_EQ(view->CurrentAddress(), welcome) << c.href;
    }
    EXPECT_TRUE(opened.empty());
}

TEST(StressWelcomePage, LanguageFolderOfTheUserElseEnglish) {
    HealthPageHost host;
    host.page("Addins/Language/1033/Stress/Welcome.htm", "English");
    // No 1036 folder exists, so the 1033 page is shown; a 1031 folder added later is chosen once
    // the page is hidden and shown again.
    host.useLanguage(1036);
    TFrmStreetWelcome page(host.pageContext, nullptr);
    page.show();
    EXPECT_TRUE(page.WebBrowser1()->CurrentAddress().path().endsWith("/1033/Stress/Welcome.htm"));

    host.page("Addins/Language/1031/Stress/Welcome.htm", "Deutsch");
    page.hide();
    host.useLanguage(1031);
    page.show();
    EXPECT_TRUE(page.WebBrowser1()->CurrentAddress().path().endsWith("/1031/Stress/Welcome.htm"));
    EXPECT_TRUE(page.WebBrowser1()->toPlainText().contains("Deutsch"));
}

TEST(ContentView, MissingPageIsSaidInTheView) {
    HealthPageHost host;
    TFrmStreetWelcome page(host.pageContext, nullptr);
    page.show();
    TContentView* view = page.WebBrowser1();
    EXPECT_TRUE(view->ShowsMissingPage());
    // The missing page is reported in the view's own text, naming the file, and no message box is
    // shown.
    EXPECT_TRUE(host.shown.empty()) << "said in the view, not in a box";
    EXPECT_TRUE(view->toPlainText().contains("Welcome.htm"));
    EXPECT_TRUE(view->toPlainText().contains("not found"));

    // Once the page is there, showing the page again shows it.
    host.page("Addins/Language/1033/Stress/Welcome.htm", "Here now");
    // Hiding then showing makes a non-spontaneous show event, so the page navigates again.
    page.hide();
    page.show();
    EXPECT_FALSE(view->ShowsMissingPage());
    EXPECT_TRUE(view->toPlainText().contains("Here now"));
}

TEST(ContentView, LinksByKind) {
    const HealthPageHost host;
    const std::string first = host.page("pages/first.htm", "First <a name=\"end\">end</a>");
    host.page("pages/second.htm", "Second");
    host.page("pages/notes.pdf", "%PDF");
    TContentView view;
    std::vector<std::string> external;
    std::vector<std::string> asked;
    view.OpenExternal = [&](const std::string& address) { external.push_back(address); };
    view.OnBeforeNavigate = [&](const std::string& address, bool&) { asked.push_back(address); };
    view.Navigate(toQString(first));
    ASSERT_TRUE(view.toPlainText().contains("First"));

    struct Case {
        const char* href;
        const char* shown;     // the page shown afterwards
        const char* external;  // what went to the desktop, if anything
    };
    // Relative links resolve against first.htm's folder: pages open in the view, an anchor keeps
    // the same page, web, mail and non-page files go to OpenExternal, javascript goes nowhere, and
    // a missing page is still navigated to.
    const std::vector<Case> cases = {
        {"second.htm", "second.htm", nullptr},
        {"first.htm#end", "first.htm", nullptr},
        {"https://example.org/chairs", "first.htm", "https://example.org/chairs"},
        {"mailto:help@example.org", "first.htm", "mailto:help@example.org"},
        {"notes.pdf", "first.htm", "notes.pdf"},
        {"javascript:alert(1)", "first.htm", nullptr},
        {"missing.htm", "missing.htm", nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts again from first.htm, so one case's navigation cannot affect the next.
        view.Navigate(toQString(first));
        external.clear();
        asked.clear();
        click(&view, c.href);
        // Each click asks OnBeforeNavigate exactly once, whatever kind of link it is.
        ASSERT_EQ(asked.size(), 1u) << c.href;
        EXPECT_TRUE(view.CurrentAddress().path().endsWith(c.shown)) << c.href;
        if (c.external == nullptr) {
            EXPECT_TRUE(external.empty()) << c.href;
        } else {
            ASSERT_EQ(external.size(), 1u) << c.href;
            EXPECT_TRUE(QString::fromStdString(external[0]).endsWith(c.external))
                << c.href << " " << external[0];
        }
    }
}

TEST(ContentView, CancelledNavigationLeavesThePage) {
    const HealthPageHost host;
    const std::string first = host.page("first.htm", "First");
    host.page("second.htm", "Second");
    TContentView view;
    view.Navigate(toQString(first));
    // The hook is set only after first.htm is shown, so it can affect only the click.
    view.OnBeforeNavigate = [](const std::string&, bool& cancel) { cancel = true; };
    click(&view, "second.htm");
    EXPECT_TRUE(view.toPlainText().contains("First"));
}

}  // namespace
}  // namespace tw
