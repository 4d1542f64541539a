// The staged reminder on a private Xvfb: how it presents itself to the window
// manager, and that it ends however its window is closed or it is asked to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kPausebell = std::string(TIDEWELL_STAGE_DIR) + "/Addins/Pausebell.dll";

class PausebellLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        testing::TolerateXErrors();
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        TQRClientSettings settings;
        settings.Load(false);
        // Silent reminders: nothing to wait for before they close.
        std::ofstream(settings.DataPath + "10207.xml")
            << "<Root><UseMPSound>0</UseMPSound><UseEBSound>0</UseEBSound></Root>";
        caller = platform::WindowEndpoint::create("TestConsole", "");
        ASSERT_NE(caller, nullptr);
    }
    // Starts a micro-pause reminder for the test's window and waits for it on the screen.
    std::unique_ptr<PeerProcess> startReminder() {
        auto reminder = std::make_unique<PeerProcess>(
            kPausebell, std::vector<std::string>{std::to_string(caller->handle()), "0"},
            PeerOptions{PeerOutput::None, true});
        EXPECT_TRUE(WaitUntil([&] {
            window = testing::FindWindowNamed(x, "Micropause Reminder");
            return window != 0;
        })) << "the reminder did not show";
        return reminder;
    }

    testing::XvfbServer server;
    testing::XDisplay* x = server.connection();
    std::unique_ptr<platform::WindowEndpoint> caller;
    testing::XWindow window = 0;
};

TEST_F(PausebellLifecycle, TheReminderIsOnEveryWorkspaceAboveOtherWindowsAndOffTheTaskbar) {
    const auto reminder = startReminder();
    ASSERT_NE(window, 0u);
    const std::vector<std::string> states = testing::AtomsOf(x, window, "_NET_WM_STATE");
    for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"})
        EXPECT_THAT(states, Contains(state));
    EXPECT_EQ(testing::CardinalOf(x, window, "_NET_WM_DESKTOP"), 0xFFFFFFFFul);
    // The suite's icon, for whatever still lists the window.
    EXPECT_TRUE(testing::CardinalOf(x, window, "_NET_WM_ICON").has_value());
}

// Closed by the window manager (its close button, Alt+F4) or ended by a signal,
// the program ends and lets the next reminder show at once.
TEST_F(PausebellLifecycle, HoweverItIsClosedTheProgramEndsAndTheNextReminderShows) {
    const std::function<void(PeerProcess&)> endings[] = {
        [this](PeerProcess&) { testing::CloseAsTheWindowManagerDoes(x, window); },
        [](PeerProcess& reminder) { reminder.signal(SIGTERM); },
        [](PeerProcess& reminder) { reminder.signal(SIGINT); },
        [this](PeerProcess&) { caller.reset(); },  // the caller leaves the bus
    };
    for (const auto& end : endings) {
        if (!caller) caller = platform::WindowEndpoint::create("TestConsole", "");
        auto reminder = startReminder();
        ASSERT_NE(window, 0u);
        end(*reminder);
        EXPECT_EQ(reminder->wait(10s), 0);
        EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", std::nullopt), 0u);
    }
}

// Without Close the caller ends the reminder, and only the agent does, once the
// break has been taken: a reminder anyone else started offers Close whatever the
// settings say (these keep it for the break's end).
TEST_F(PausebellLifecycle, OnlyTheAgentsReminderLeavesTheClosingToItsCaller) {
    auto reminder = startReminder();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(testing::ClickFromBottomRight(x, window, 39, 18));  // the middle of Close
    EXPECT_EQ(reminder->wait(10s), 0);

    caller = platform::WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption);
    reminder = startReminder();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(testing::ClickFromBottomRight(x, window, 39, 18));  // the middle of Close
    EXPECT_EQ(reminder->wait(500ms), std::nullopt) << "the agent's reminder offered Close";
    caller.reset();  // the agent ends
    EXPECT_EQ(reminder->wait(10s), 0);
}

TEST_F(PausebellLifecycle, HelpAndAMissingDisplayAreToldInWords) {
    PeerProcess help(kPausebell, {"--help"});
    EXPECT_THAT(help.readLine().value_or(""), HasSubstr("Usage: Pausebell.dll"));
    EXPECT_EQ(help.wait(), 0);
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", std::nullopt), 0u);

    for (const char* display : {"", ":4095"}) {
        setenv("DISPLAY", display, 1);
        PeerProcess reminder(kPausebell, {std::to_string(caller->handle()), "0"},
                             PeerOptions{PeerOutput::StandardError, false});
        const std::string line = reminder.readLine().value_or("");
        EXPECT_THAT(line, ::testing::StartsWith("Pausebell.dll: cannot open a window: ")) << display;
        EXPECT_FALSE(reminder.readLine(2s)) << "more than one line";
        EXPECT_EQ(reminder.wait(), 1);
    }
}

}  // namespace
}  // namespace tw
