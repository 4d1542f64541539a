// The staged reminder on a private Xvfb: how it presents itself to the window
// manager, that it ends however its window is closed or it is asked to end, and
// that nothing it starts holds the signals that end programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/signal_state.h"
#include "testsupport/wait_until.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kPausebell = std::string(TIDEWELL_STAGE_DIR) + "/Addins/Pausebell.dll";

// Text as a value of a D-Bus address, where bytes other than these are written %XX.
std::string busAddressValue(std::string_view text) {
    constexpr std::string_view kPlain = "-_/.\\*";
    std::string value;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || kPlain.find(c) != std::string_view::npos) {
            value += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            value += escaped;
        }
    }
    return value;
}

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

// Nothing the reminder leaves running holds SIGINT or SIGTERM, so that all of it ends
// with the session: not the reminder, nor what Qt's D-Bus starts for it. Without a
// session bus, as here, Qt may have one started (dbus-launch and its dbus-daemon,
// where installed); an address naming a program has Qt's D-Bus start that one.
TEST_F(PausebellLifecycle, NothingItStartsHoldsTheTerminationSignals) {
    const testing::SignalProbe busProbe(GetTempFolder() + "bus-probe");
    const struct {
        const char* name;
        std::string busAddress;  // empty: none
    } cases[] = {
        {"no session bus", ""},
        {"a session bus started as a program", "unixexec:path=" + busAddressValue(busProbe.path())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::ProcessMark mark;
        if (c.busAddress.empty()) {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        } else {
            setenv("DBUS_SESSION_BUS_ADDRESS", c.busAddress.c_str(), 1);
        }
        const auto reminder = startReminder();
        ASSERT_NE(window, 0u);
        if (!c.busAddress.empty()) {
            const std::string status = busProbe.awaitStatus();
            ASSERT_FALSE(status.empty()) << "Qt's D-Bus did not start the bus program";
            EXPECT_EQ(testing::HeldTerminationSignals(status), "");
        }
        EXPECT_THAT(mark.processes(), Contains(reminder->pid()));
        EXPECT_THAT(mark.holdingTerminationSignals(), IsEmpty());
        reminder->signal(SIGTERM);
        EXPECT_EQ(reminder->wait(10s), 0);
        EXPECT_THAT(mark.holdingTerminationSignals(), IsEmpty()) << "left running";
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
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
