// The real agent on a private Xvfb: it measures injected keyboard input with
// XInput2, reminds after five minutes of it, and its tray icon suspends and quits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "agent/core/suspend_registry.h"
#include "agent/tests/agent_harness.h"
#include "agent/x11/tray_menu.h"
#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using testing::WaitUntil;
using testing::WmsgLine;

bool cycleStatus(const WmsgLine& line) {
    return line.is(kMsgBreakStatusName, kStatusMicroPauseCycle);
}

class AgentOnADisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(agent.display().running()) << "Xvfb did not start";
        testing::TolerateXErrors();
    }
    // Clicks an item of the menu the icon opens.
    void choose(testing::XWindow icon, int item) {
        tray->button(icon, true, 3, 5, 5);
        const testing::XWindow menu = tray->awaitPopup();
        ASSERT_NE(menu, 0u);
        const int y =
            TrayMenuLayout::kBorder + item * TrayMenuLayout::kItemHeight + TrayMenuLayout::kItemHeight / 2;
        tray->button(menu, true, 1, 8, y);
        tray->button(menu, false, 1, 8, y);
    }

    testing::AgentHarness agent;  // first: its display is the tray's
    std::unique_ptr<testing::FakeTray> tray = std::make_unique<testing::FakeTray>();
    testing::WmsgWindow console{{"--class", "TFrmOrvConsole", "--caption", "Tidewell - Personal Edition"}};
};

TEST_F(AgentOnADisplay, TypingForFiveMinutesBringsAMicropauseAndTheTrayIconControlsTheAgent) {
    // 120 times real time: the five minutes take 2.5 seconds.
    agent.start({"--simulate", "120"});
    const testing::XWindow icon = tray->awaitDock();
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(testing::WindowClass(tray->display(), icon), "TMonTLM");

    ASSERT_TRUE(console.waitFor(
        [](const WmsgLine& line) { return line.is(kMsgBreakStatusName, kStatusMonitorStarted); }));
    ASSERT_TRUE(agent.control(kControlAnnouncePage, console.window()));
    // Nobody types: six heartbeats (30 simulated seconds) and the cycle has not moved.
    int beats = 0;
    ASSERT_TRUE(console.waitFor([&](const WmsgLine& line) { return cycleStatus(line) && ++beats == 6; }));
    for (const WmsgLine& line : console.seen()) {
        if (cycleStatus(line)) {
            EXPECT_EQ(line.lParam, 0);
        }
    }

    // Typing, a key every few milliseconds (every simulated second or so).
    std::atomic<bool> typing{true};
    std::thread typist([&typing] {
        testing::FakeInput keyboard;
        while (typing) {
            keyboard.key();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    });
    const bool reminded = WaitUntil([&] { return !agent.reminderStarts().empty(); });
    typing = false;
    typist.join();
    ASSERT_TRUE(reminded);
    EXPECT_EQ(agent.reminderStarts()[0], std::to_string(agent.agentWindow()) + " 0");
    ASSERT_TRUE(
        console.sawOrWaitFor(0, [](const WmsgLine& line) { return cycleStatus(line) && line.lParam == 95; }));

    // The tray menu: suspend for an hour, then quit.
    choose(icon, 0);
    TQRClientSettings settings;
    EXPECT_TRUE(
        WaitUntil([&] { return VarToBool(settings.ReadValue(kSuspendRemindersValue, false)) == true; }));
    // No console is installed: the person is told so beside the icon.
    choose(icon, 2);
    EXPECT_NE(tray->awaitPopup(), 0u);
    choose(icon, 3);
    ASSERT_TRUE(console.waitFor(
        [](const WmsgLine& line) { return line.is(kMsgBreakStatusName, kStatusMonitorStopped); }));
    EXPECT_EQ(agent.process().wait(), 0);
}

}  // namespace
}  // namespace tw
