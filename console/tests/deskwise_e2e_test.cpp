// The main road on a private Xvfb: Deskwise with the real agent in simulation and
// the real Pausebell. The agent's status reaches the monitor page, its bars move,
// the agent's reminder comes, and the Task menu's reminders replace each other and
// close by their button. The agent keeps running once the console has closed, and
// its end shows on the monitor page. The Break Analysis page comes from its module.
// Nothing the console starts holds the signals that end programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/file_text.h"
#include "lib/test_hooks.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/signal_state.h"
#include "testsupport/wait_until.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using platform::FindWindow;
using platform::WindowHandle;
using ::testing::Contains;
using ::testing::IsEmpty;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kStage = TIDEWELL_STAGE_DIR;
constexpr const char* kReminderClass = "TStretchPadRemMsg";

bool awaitLine(PeerProcess& process, const std::string& text) {
    while (const auto line = process.readLine()) {
        if (line->find(text) != std::string::npos) return true;
    }
    return false;
}

// Asks the console through its test hooks.
platform::LResult hook(WindowHandle console, std::uint64_t tag, const std::string& control) {
    platform::LResult result = -2;
    platform::SendCopyData(console, 0, tag, control, platform::SMTO_BLOCK, 5s, &result);
    return result;
}

WindowHandle reminderWindow() {
    return FindWindow(kReminderClass, std::nullopt);
}

class DeskwiseOnADisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        unsetenv("QT_QPA_PLATFORM");  // the real display, not offscreen
        setenv("TIDEWELL_DEBUG", "1", 1);
        setenv("TIDEWELL_TEST_HOOKS", "1", 1);
        // The set-up wizard has run; it would otherwise open first.
        TQRClientSettings settings;
        settings.Load(false);
        settings.WriteValue(kRozeZorDoneValue, true);

        deskwise = std::make_unique<PeerProcess>(kStage + "/Deskwise", std::vector<std::string>{},
                                                 PeerOptions{PeerOutput::StandardError});
        ASSERT_TRUE(awaitLine(*deskwise, "[CONSOLE] Monitor page painted"));
        console = FindWindow(kConsoleWindowClass, "Tidewell - Personal Edition");
        ASSERT_NE(console, 0u);
    }

    testing::XvfbServer server;
    // The console and all it starts; what is left of them is killed with the test.
    testing::ProcessMark mark;
    std::unique_ptr<PeerProcess> deskwise;
    WindowHandle console = 0;
};

TEST_F(DeskwiseOnADisplay, TheAgentsCycleShowsAndTheTaskMenuReplacesTheReminder) {
    // Thirty times real time: the first micropause is due after ten seconds of
    // activity; the user works on through the reminder for two seconds more, then
    // rests for good.
    PeerProcess agent(kStage + "/Addins/mon_tlm.dll", {"--simulate", "30", "--activity", "active:6m,idle"},
                      PeerOptions{PeerOutput::None, true});
    ASSERT_TRUE(awaitLine(*deskwise, "[CONSOLE] Monitor Started:  "));
    const WindowHandle agentWindow = FindWindow(kAgentWindowClass, kAgentWindowCaption);
    ASSERT_NE(agentWindow, 0u);

    // The micropause cycle bar moves.
    int first = -1;
    ASSERT_TRUE(WaitUntil([&] { return (first = hook(console, kTestReadProgress, "apbMPCycle")) > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return hook(console, kTestReadProgress, "apbMPCycle") > first; }));

    // The agent's reminder comes. It goes once the break is taken; should the agent
    // not close it (its own affair), it is closed as the agent would.
    ASSERT_TRUE(WaitUntil([] { return reminderWindow() != 0; }));
    const WindowHandle agentsReminder = reminderWindow();
    if (!WaitUntil([] { return reminderWindow() == 0; }, 10s)) {
        platform::SendMessageTimeout(agentsReminder, platform::WM_CLOSE, 0, 0, platform::SMTO_BLOCK, 2s);
        ASSERT_TRUE(WaitUntil([] { return reminderWindow() == 0; }));
    }

    // The Task menu's micropause reminder reports to the console ...
    ASSERT_EQ(hook(console, kTestTriggerAction, "actMPReminder"), 1);
    ASSERT_TRUE(WaitUntil([] { return reminderWindow() != 0; }));
    const WindowHandle firstReminder = reminderWindow();
    EXPECT_NE(firstReminder, agentsReminder);
    // ... so the next one closes it before it starts.
    ASSERT_EQ(hook(console, kTestTriggerAction, "actEBReminder"), 1);
    ASSERT_TRUE(WaitUntil([&] { return reminderWindow() != 0 && reminderWindow() != firstReminder; }));
    const WindowHandle secondReminder = reminderWindow();
    EXPECT_FALSE(platform::PostMessage(firstReminder, platform::WM_USER, 0, 0));  // gone

    // Closing the console closes its reminder; the agent stays.
    ASSERT_TRUE(platform::PostMessage(console, platform::WM_CLOSE, 0, 0));
    EXPECT_EQ(deskwise->wait(), 0);
    EXPECT_TRUE(WaitUntil([&] { return !platform::PostMessage(secondReminder, platform::WM_USER, 0, 0); }));
    EXPECT_EQ(FindWindow(kAgentWindowClass, kAgentWindowCaption), agentWindow);
    EXPECT_EQ(agent.wait(500ms), std::nullopt);
    agent.signal(SIGTERM);
    EXPECT_EQ(agent.wait(), 0);
}

// Nobody closes the Task menu's reminder once its break is taken (the agent closes
// only its own): the person can, whatever the settings say (by default a micropause
// reminder is kept for the agent to close).
TEST_F(DeskwiseOnADisplay, TheTaskMenusReminderClosesByItsCloseButton) {
    ASSERT_EQ(hook(console, kTestTriggerAction, "actMPReminder"), 1);
    ASSERT_TRUE(WaitUntil([] { return reminderWindow() != 0; }));
    testing::XWindow shown = 0;
    ASSERT_TRUE(WaitUntil(
        [&] { return (shown = testing::FindWindowNamed(server.connection(), "Micropause Reminder")) != 0; }));
    ASSERT_TRUE(testing::ClickFromBottomRight(server.connection(), shown, 39, 18));  // the middle of Close
    EXPECT_TRUE(WaitUntil([] { return reminderWindow() == 0; }));
    // The console carries on: the next reminder comes as before.
    ASSERT_EQ(hook(console, kTestTriggerAction, "actEBReminder"), 1);
    EXPECT_TRUE(WaitUntil([] { return reminderWindow() != 0; }));
    ASSERT_TRUE(platform::PostMessage(console, platform::WM_CLOSE, 0, 0));
    EXPECT_EQ(deskwise->wait(), 0);
    EXPECT_TRUE(WaitUntil([] { return reminderWindow() == 0; }));
}

// The agent's end reaches the monitor page at once: it says it has stopped, its
// window leaves the bus, and the page tells that the agent is not running rather
// than showing empty boxes until its watchdog gives up.
TEST_F(DeskwiseOnADisplay, TheAgentsEndShowsOnTheMonitorPageAtOnce) {
    PeerProcess agent(kStage + "/Addins/mon_tlm.dll", {"--simulate", "30"},
                      PeerOptions{PeerOutput::None, true});
    ASSERT_TRUE(awaitLine(*deskwise, "[CONSOLE] Monitor Started:  "));
    EXPECT_EQ(hook(console, kTestReadVisible, "lblWarn"), 0);
    agent.signal(SIGTERM);
    EXPECT_EQ(agent.wait(), 0);
    // Only the agent's window leaving the bus says this; the watchdog would need ten silent seconds.
    ASSERT_TRUE(awaitLine(*deskwise, "[CONSOLE] Monitor gone"));
    EXPECT_EQ(hook(console, kTestReadVisible, "lblWarn"), 1);
    EXPECT_EQ(hook(console, kTestReadProgress, "apbMPCycle"), 0);
    ASSERT_TRUE(platform::PostMessage(console, platform::WM_CLOSE, 0, 0));
    EXPECT_EQ(deskwise->wait(), 0);
}

// Nothing the console leaves running holds SIGINT or SIGTERM, so that all of it ends
// with the session: not the console, nor its reminder, nor what Qt starts for it
// without a session bus, as here (dbus-launch and its dbus-daemon, where installed).
TEST_F(DeskwiseOnADisplay, NothingItStartsHoldsTheTerminationSignals) {
    ASSERT_EQ(hook(console, kTestTriggerAction, "actMPReminder"), 1);
    ASSERT_TRUE(WaitUntil([] { return reminderWindow() != 0; }));
    EXPECT_THAT(mark.processes(), Contains(deskwise->pid()));
    EXPECT_GE(mark.processes().size(), 2u) << "the reminder was not found";
    EXPECT_THAT(mark.holdingTerminationSignals(), IsEmpty());
    deskwise->signal(SIGTERM);
    EXPECT_EQ(deskwise->wait(), 0);
    EXPECT_THAT(mark.holdingTerminationSignals(), IsEmpty()) << "left running";
}

// The Break Analysis page and the libraries of its charts and printing are not
// loaded with the console; the page's module brings them when it is first shown.
TEST_F(DeskwiseOnADisplay, TheBreakAnalysisPageComesFromItsModuleWhenFirstShown) {
    const auto mapped = [this](const std::string& name) {
        const auto maps = ReadFileText("/proc/" + std::to_string(deskwise->pid()) + "/maps");
        return maps && maps->find(name) != std::string::npos;
    };
    EXPECT_FALSE(mapped("BreakAnalysisPage.so"));
    EXPECT_FALSE(mapped("libQt6Charts"));
    EXPECT_EQ(hook(console, kTestReadVisible, "chtReportView"), -1);
    ASSERT_EQ(hook(console, kTestTriggerAction, "actEBAnalysis"), 1);
    ASSERT_TRUE(WaitUntil([&] { return hook(console, kTestReadVisible, "chtReportView") == 1; }));
    EXPECT_TRUE(mapped("BreakAnalysisPage.so"));
    EXPECT_TRUE(mapped("libQt6Charts"));
    ASSERT_TRUE(platform::PostMessage(console, platform::WM_CLOSE, 0, 0));
    EXPECT_EQ(deskwise->wait(), 0);
}

}  // namespace
}  // namespace tw
