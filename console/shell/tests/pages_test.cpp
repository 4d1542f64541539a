// The monitor and debug pages as widgets, the about box and the dialog helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "console/core/about_texts.h"
#include "console/shell/about_box.h"
#include "console/shell/dialogs.h"
#include "console/shell/tests/console_window_fixture.h"
#include "console/shell/tests/page_host.h"
#include "lib/action_errors.h"
#include "lib/widgets/hyper_label.h"

namespace tw {
namespace {

using platform::Message;
using platform::WindowEndpoint;
using ::testing::ElementsAre;
using testing::PumpUntil;

// Each test gets its own program folder, an opened context, break messages and the inherited shown
// vector of recorded message boxes.
class PageTest : public ::testing::Test, protected testing::ConsolePageHost {};

TEST_F(PageTest, TheMonitorPageWarnsWhenShownWithoutAnAgent) {
    QWidget area;
    area.resize(550, 400);
    TfrmBreakCycleMonitor page(pageContext, &area);
    auto* warning = page.findChild<QLabel*>("lblWarn");
    // Before area is shown the label is hidden; showing it with no agent running reveals the
    // warning.
    EXPECT_TRUE(warning->isHidden());
    area.show();
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(warning->text().contains("Click here to start monitoring</a>"));
    EXPECT_TRUE(page.findChild<QLabel*>("lblSus")->isHidden());

    // The link starts the agent on timers: the busy cursor shows until it is done.
    emit warning->linkActivated("1");
    // Activating the link only begins the start, so the page reports StartingAgent and sets the
    // wait cursor.
    EXPECT_TRUE(page.Monitor().StartingAgent());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    emit warning->linkActivated("1");  // a second click while it starts changes nothing
}

TEST_F(PageTest, APageClosedWhileTheAgentStartsGivesTheCursorBack) {
    {
        QWidget area;
        TfrmBreakCycleMonitor page(pageContext, &area);
        emit page.findChild<QLabel*>("lblWarn")->linkActivated("1");
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
    }
    // Leaving the block destroys the page while the agent is still starting. No override cursor
    // must remain afterwards, so destruction undoes what the click set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PageTest, TheMonitorPagesBarsRunFromZeroTo99) {
    QWidget area;
    TfrmBreakCycleMonitor page(pageContext, &area);
    const struct {
        platform::WParam code;
        const char* bar;
    } cases[] = {{210, "apbMPBreak"}, {211, "apbMPCycle"}, {220, "apbEBBreak"}, {221, "apbEBCycle"}};
    for (const auto& item : cases) {
        auto* bar = page.findChild<QProgressBar*>(item.bar);
        ASSERT_NE(bar, nullptr) << item.bar;
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 99);
        // A value of 150 is above the bar's maximum and is shown as 99, while 33 is shown as it
        // is.
        page.HandleBreakMessage(Message{0, messages.breakStatus, item.code, 150});
        EXPECT_EQ(bar->value(), 99) << item.bar;
        page.HandleBreakMessage(Message{0, messages.breakStatus, item.code, 33});
        EXPECT_EQ(bar->value(), 33) << item.bar;
    }
}

TEST_F(PageTest, TheDebugPageForcesTheChosenState) {
    std::vector<std::pair<platform::WParam, platform::LParam>> received;
    // A bus window standing in for the agent collects only breakControl messages, as wParam and
    // lParam pairs.
    const auto agent = WindowEndpoint::create("TestAgent", "", [&](const Message& message) {
        if (message.message == messages.breakControl) received.emplace_back(message.wParam, message.lParam);
        return 0;
    });
    TfrmBreakDebug page(pageContext, nullptr);
    const auto buttons = page.findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_EQ(buttons[0]->text(), "Initial");
    EXPECT_EQ(buttons[3]->text(), "Complete");

    // The micropause button sends with the first radio button, Initial, checked. After Warning,
    // the third button, is chosen, the break button sends again, giving the pairs (104, 0) and
    // (105, 2).
    page.findChild<QPushButton*>("btnChangeMPStatus")->click();
    buttons[2]->click();  // Warning
    page.findChild<QPushButton*>("btnChangeEBStatus")->click();
    // Messages arrive asynchronously, so events are pumped until both have come.
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 2; }));
    EXPECT_THAT(received, ElementsAre(std::make_pair(104, 0), std::make_pair(105, 2)));
}

TEST_F(PageTest, TheAboutBoxShowsTheVersionTheMakerAndTheMemory) {
    TFrmAbout about;
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(516, 318));
    EXPECT_EQ(about.findChild<QLabel*>("Version")->text(), QString(TIDEWELL_VERSION) + " Tidewell");
    EXPECT_TRUE(about.findChild<QLabel*>("lblCopyright")
                    ->text()
                    .contains(QString::number(QDate::currentDate().year())));
    EXPECT_EQ(about.findChild<QLabel*>("PhysMem")->text().toStdString(),
              PhysicalMemoryText(TotalPhysicalMemory()));
    EXPECT_FALSE(about.findChild<QLabel*>("OS")->text().isEmpty());
    const auto* link = about.findChild<TVettHyperLabel*>("VettHyperLabel1");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->LinkAddress(), std::string("http://") + kMakerWebSite);
    EXPECT_FALSE(link->ShowGlyphs());
    EXPECT_TRUE(about.findChild<QPushButton*>("OKButton")->isDefault());
}

TEST_F(PageTest, AWarningGetsItsFullStopAndEndsTheActionSilently) {
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {{"Form Class not registered", "Form Class not registered."},
                 {"Already ends with one.", "Already ends with one."},
                 {"Two lines\nof text", "Two lines\nof text."},
                 {"", ""}};
    for (const auto& item : cases) {
        shown.clear();
        EXPECT_THROW(ShowWarningAndAbort(item.message), EAbort);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, item.shown);
        EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    }
    // Run as a user action, the abort shows nothing more.
    shown.clear();
    // RunUserAction returns false on EAbort and shows no box of its own, so only the warning is
    // recorded.
    EXPECT_FALSE(RunUserAction(nullptr, [] { ShowWarningAndAbort("Stop here"); }));
    EXPECT_EQ(shown.size(), 1u);
    // An EActionFailed is shown as a critical box with its text unchanged, with no full stop
    // added.
    EXPECT_FALSE(RunUserAction(nullptr, [] { throw EActionFailed("Cannot write /tmp/x"); }));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Cannot write /tmp/x");
    EXPECT_EQ(shown[1].icon, QMessageBox::Critical);
}

TEST_F(PageTest, FocusAndWarnFocusesTheEditWhereItCan) {
    QWidget form;
    auto* visible = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    auto* hidden = new QLineEdit(&form);
    hidden->hide();
    form.show();
    // Focus moves only inside the active window, so the form is made active before focus is
    // checked.
    QApplication::setActiveWindow(&form);
    other->setFocus();
    // FocusAndWarn moves focus to a visible edit, then warns and aborts.
    EXPECT_THROW(FocusAndWarn("Enter a number", visible), EAbort);
    EXPECT_TRUE(visible->hasFocus());
    EXPECT_THROW(FocusAndWarn("Enter a number", hidden), EAbort);
    EXPECT_THROW(FocusAndWarn("Enter a number", nullptr), EAbort);
    // A hidden edit or a null one still gets the warning and the abort, so all three calls are
    // recorded.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Enter a number.");
}

}  // namespace
}  // namespace tw
