// The real agent on a private Xvfb: it measures injected keyboard input with
// XInput2, reminds after five minutes of it, and its tray icon suspends, quits and
// brings the console to the front.
#include <gtest/gtest.h>
#include <signal.h>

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
    std::unique_ptr<testing::WmsgWindow> console = std::make_unique<testing::WmsgWindow>(
        std::vector<std::string>{"--class", kConsoleWindowClass, "--caption", "Tidewell - Personal Edition"});
};

TEST_F(AgentOnADisplay, TypingForFiveMinutesBringsAMicropauseAndTheTrayIconControlsTheAgent) {
    // 120 times real time: the five minutes take 2.5 seconds.
    agent.start({"--simulate", "120"});
    const testing::XWindow icon = tray->awaitDock();
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(testing::WindowClass(tray->display(), icon), "TMonTLM");

    ASSERT_TRUE(console->waitFor(
        [](const WmsgLine& line) { return line.is(kMsgBreakStatusName, kStatusMonitorStarted); }));
    ASSERT_TRUE(agent.control(kControlAnnouncePage, console->window()));
    // Nobody types: six heartbeats (30 simulated seconds) and the cycle has not moved.
    int beats = 0;
    ASSERT_TRUE(console->waitFor([&](const WmsgLine& line) { return cycleStatus(line) && ++beats == 6; }));
    for (const WmsgLine& line : console->seen()) {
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
    ASSERT_TRUE(console->sawOrWaitFor(
        0, [](const WmsgLine& line) { return cycleStatus(line) && line.lParam == 95; }));

    // The tray menu: suspend for an hour, then quit.
    choose(icon, 0);
    TQRClientSettings settings;
    EXPECT_TRUE(
        WaitUntil([&] { return VarToBool(settings.ReadValue(kSuspendRemindersValue, false)) == true; }));
    choose(icon, 3);
    ASSERT_TRUE(console->waitFor(
        [](const WmsgLine& line) { return line.is(kMsgBreakStatusName, kStatusMonitorStopped); }));
    EXPECT_EQ(agent.process().wait(), 0);
}

// Open Deskwise: a console that runs is asked to come to the front (a second one
// would end at once, unseen); without one, the console is started, and when it is
// not installed the person is told so beside the icon.
TEST_F(AgentOnADisplay, OpenDeskwiseRaisesTheRunningConsoleOrStartsOne) {
    agent.start({});
    const testing::XWindow icon = tray->awaitDock();
    ASSERT_NE(icon, 0u);
    choose(icon, 2);
    EXPECT_TRUE(console->waitFor([&](const WmsgLine& line) {
        return line.is(kMsgBreakControlName, kControlShowConsole) && line.lParam == agent.agentWindow();
    }));

    console.reset();
    ASSERT_TRUE(WaitUntil([] { return platform::FindWindow(kConsoleWindowClass, std::nullopt) == 0; }));
    choose(icon, 2);
    EXPECT_NE(tray->awaitPopup(), 0u);
    agent.process().signal(SIGTERM);
    EXPECT_EQ(agent.process().wait(), 0);
}

// The real console, covered by another window, comes back on top.
TEST_F(AgentOnADisplay, OpenDeskwiseBringsTheRealConsoleInFront) {
    console.reset();
    TQRClientSettings settings;
    settings.Load(false);
    settings.WriteValue(kRozeZorDoneValue, true);  // no set-up wizard in front
    unsetenv("QT_QPA_PLATFORM");                   // the test's display, not offscreen
    testing::PeerProcess deskwise(std::string(TIDEWELL_STAGE_DIR) + "/Deskwise", {},
                                  testing::PeerOptions{testing::PeerOutput::None, true});
    testing::XDisplay* x = agent.display().connection();
    testing::XWindow window = 0;
    ASSERT_TRUE(WaitUntil(
        [&] { return (window = testing::FindWindowNamed(x, "Tidewell - Personal Edition")) != 0; }));
    std::optional<testing::ScreenRect> area;
    ASSERT_TRUE(WaitUntil([&] { return (area = testing::ScreenRectOf(x, window)).has_value(); }));
    const testing::XWindow cover = testing::MapWindowOver(x, *area);
    ASSERT_TRUE(testing::StacksAbove(x, cover, window));

    agent.start({});
    const testing::XWindow icon = tray->awaitDock();
    ASSERT_NE(icon, 0u);
    choose(icon, 2);
    EXPECT_TRUE(WaitUntil([&] { return testing::StacksAbove(x, window, cover); }));

    ASSERT_TRUE(platform::PostMessage(platform::FindWindow(kConsoleWindowClass, std::nullopt),
                                      platform::WM_CLOSE, 0, 0));
    EXPECT_EQ(deskwise.wait(), 0);
    agent.process().signal(SIGTERM);
    EXPECT_EQ(agent.process().wait(), 0);
}

}  // namespace
}  // namespace tw
