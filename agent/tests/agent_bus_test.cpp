// The agent's two bus-facing parts, with windows of this process as the console
// and the pop-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "agent/core/agent_commands.h"
#include "agent/core/console_link.h"
#include "agent/core/popup_launcher.h"
#include "lib/break_monitor_protocol.h"
#include "platform/message_bus.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using platform::Message;
using platform::WindowEndpoint;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A window that keeps what it receives, as "code value" (or "close", or the text).
struct Recorder {
    explicit Recorder(const char* className, const char* caption = "") {
        window = WindowEndpoint::create(className, caption, [this](const Message& m) {
            if (m.message == platform::WM_CLOSE) {
                got.push_back("close");
            } else if (m.message == platform::WM_COPYDATA) {
                got.push_back(std::to_string(m.copyDataTag) + " " + std::string(platform::copyDataText(m)) +
                              (m.data.back() == '\0' ? " (terminated)" : ""));
            } else {
                got.push_back(std::to_string(m.wParam) + " " + std::to_string(m.lParam));
            }
            return 0;
        });
    }
    platform::WindowHandle handle() const { return window->handle(); }
    std::unique_ptr<WindowEndpoint> window;
    std::vector<std::string> got;
};

// Serves what has come, until nothing more comes for a moment.
void serve() {
    while (platform::WaitMessage(100ms))
        platform::DispatchMessages();
}

class PopupLauncherTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const auto& child : children) {
            kill(child->pid(), SIGKILL);
            child->waitForExit(10s);
        }
    }

    std::vector<std::pair<std::string, std::vector<std::string>>> starts;
    std::vector<std::shared_ptr<platform::ChildProcess>> children;
    // The pop-up's process: one that runs until it is ended.
    PopupLauncher popups{4242, "/suite/Addins/",
                         [this](const std::string& program, const std::vector<std::string>& arguments) {
                             starts.emplace_back(program, arguments);
                             children.push_back(platform::startProcess("sleep", {"30"}));
                             return children.back();
                         }};
    Recorder popup{"TStretchPadRemMsg"};
};

TEST_F(PopupLauncherTest, StartsTheReminderAndTalksToTheWindowItReports) {
    // Before any start, no window is taken for the pop-up.
    popups.registered(popup.handle());
    EXPECT_EQ(popups.popupWindow(), 0u);

    ASSERT_TRUE(popups.showReminder(BreakKind::ExerciseBreak));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].first, "/suite/Addins/Pausebell.dll");
    EXPECT_THAT(starts[0].second, ElementsAre("4242", "1"));
    // Progress before the window is known reaches it once it is.
    popups.reminderStatus(kReminderInactivity, 40);
    popups.registered(popup.handle());
    popups.reminderStatus(kReminderInactivity, 50);
    serve();
    EXPECT_THAT(popup.got, ElementsAre("310 40", "310 50"));
    popups.closeReminder();
    EXPECT_THAT(popup.got, ElementsAre("310 40", "310 50", "close"));
    EXPECT_EQ(popups.popupWindow(), 0u);

    ASSERT_TRUE(popups.startCoach(CoachMode::Enforced, "ShowEx"));
    EXPECT_EQ(starts[1].first, "/suite/Addins/Stretchpad.dll");
    EXPECT_THAT(starts[1].second, ElementsAre("ShowEx", "Enforced", "1"));
}

// A coach still open (maximised, waiting to be closed) is the next break's coach
// too: no second one opens beside it.
TEST_F(PopupLauncherTest, TheCoachStillOpenIsTheNextBreaksCoach) {
    ASSERT_TRUE(popups.startCoach(CoachMode::Maximised, "ShowEx"));
    ASSERT_TRUE(popups.startCoach(CoachMode::Normal, "ShowEx"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_THAT(starts[0].second, ElementsAre("ShowEx", "Maximised", "1"));
    ::kill(children[0]->pid(), SIGTERM);
    ASSERT_EQ(children[0]->waitForExit(10s), 128 + SIGTERM);
    ASSERT_TRUE(popups.startCoach(CoachMode::Normal, "ShowEx"));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_THAT(starts[1].second, ElementsAre("ShowEx", "Normal", "1"));
}

TEST_F(PopupLauncherTest, APopUpThatNeverReportedItsWindowIsEnded) {
    ASSERT_TRUE(popups.showReminder(BreakKind::MicroPause));
    popups.closeReminder();
    EXPECT_EQ(children[0]->waitForExit(10s), 128 + SIGTERM);
}

TEST_F(PopupLauncherTest, WhenTheAgentEndsTheReminderAndTheCoachGo) {
    ASSERT_TRUE(popups.startCoach(CoachMode::Enforced, "ShowEx"));
    ASSERT_TRUE(popups.showReminder(BreakKind::MicroPause));
    popups.registered(popup.handle());
    popups.agentEnding();
    serve();
    EXPECT_THAT(popup.got, UnorderedElementsAre("102 0", "close"));
    EXPECT_EQ(children[0]->waitForExit(10s), 128 + SIGTERM);
}

TEST_F(PopupLauncherTest, APopUpThatStoppedTakingMessagesIsForgotten) {
    ASSERT_TRUE(popups.showReminder(BreakKind::MicroPause));
    popups.registered(popup.handle());
    popup.window.reset();
    // Once the bus has closed the window's socket, the next message fails.
    for (int i = 0; i < 500 && popups.popupWindow() != 0; ++i) {
        popups.reminderStatus(kReminderInactivity, 10);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(popups.popupWindow(), 0u);
}

TEST_F(PopupLauncherTest, AProgramThatCannotStartIsNoReminder) {
    PopupLauncher missing(4242, "/no/such/folder/");
    EXPECT_FALSE(missing.showReminder(BreakKind::MicroPause));
    EXPECT_FALSE(missing.startCoach(CoachMode::Enforced, "NoActor"));
}

class ConsoleLinkTest : public ::testing::Test {
  protected:
    Recorder bystander{"SomeWindow"};  // every broadcast reaches it
    ConsoleLink link{4242};
};

TEST_F(ConsoleLinkTest, StatusGoesToTheConsoleMainWindowOnceItListens) {
    Recorder console(kConsoleWindowClass, "Tidewell - Personal Edition");
    link.announceStarted();
    link.postStatus(kStatusMicroPauseCycle, 5);  // nobody has asked yet
    serve();
    EXPECT_THAT(console.got, ElementsAre("101 4242"));
    EXPECT_THAT(bystander.got, ElementsAre("101 4242"));

    link.subscribe(7001);
    EXPECT_TRUE(link.consoleListening());
    link.postStatus(kStatusMicroPauseCycle, 6);
    link.sendText(kCopyDataMicroPauseText, "Micropause soon.");
    link.whoIsThere();
    serve();
    // The text, sent, is taken at once; the posted status waits its turn.
    EXPECT_THAT(console.got,
                ElementsAre("101 4242", "212 Micropause soon. (terminated)", "211 6", "101 4242"));
    EXPECT_THAT(bystander.got, ElementsAre("101 4242"));

    link.consoleClosing();
    link.postStatus(kStatusMicroPauseCycle, 7);
    link.announceStopped();
    serve();
    EXPECT_EQ(console.got.back(), "102 0");
    EXPECT_EQ(bystander.got.back(), "102 0");
}

TEST_F(ConsoleLinkTest, AConsoleThatHasGoneIsForgottenAndAskedFor) {
    auto console = std::make_unique<Recorder>(kConsoleWindowClass);
    link.subscribe(7001);
    link.postStatus(kStatusExerciseBreakCycle, 1);
    console.reset();
    // The bus closes a destroyed window's socket a moment later; from then on
    // posts to it fail.
    for (int i = 0; i < 500 && link.consoleListening(); ++i) {
        link.postStatus(kStatusExerciseBreakCycle, 2);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(link.consoleListening());
    serve();
    // Whoever listens now is asked to say so (103).
    EXPECT_THAT(bystander.got, ElementsAre("103 0"));
}

TEST_F(ConsoleLinkTest, AConsoleThatRunsIsAskedToComeToTheFront) {
    EXPECT_FALSE(link.bringConsoleToFront());  // none runs: it is to be started
    Recorder console(kConsoleWindowClass, "Tidewell - Personal Edition");
    EXPECT_TRUE(link.bringConsoleToFront());
    serve();
    EXPECT_THAT(console.got, ElementsAre("204 4242"));
    EXPECT_THAT(bystander.got, IsEmpty());
}

TEST_F(ConsoleLinkTest, WithoutAMainWindowTheStatusIsBroadcast) {
    link.subscribe(7001);
    link.settingsReloaded();
    link.postStatus(kStatusMicroPauseBreak, 30);
    serve();
    EXPECT_THAT(bystander.got, ElementsAre("1 0", "210 30"));
}

}  // namespace
}  // namespace tw
