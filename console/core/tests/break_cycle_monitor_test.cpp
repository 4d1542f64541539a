/*
 * Drives BreakCycleMonitor with the status and control messages an agent and a pop-up would send.
 * A recording view stands in for the widgets, and manual timers stand in for real ones. Each test
 * calls HandleBreakMessage or ticks a timer, then pumps this process's windows so posted messages
 * arrive. It then checks the view, the tracked window handles, what the recorders heard and the
 * trace lines captured from the debug sink.
 */
#include "console/core/break_cycle_monitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "console/core/tests/console_fixture.h"
#include "console/core/tests/manual_timer.h"
#include "lib/date_text.h"
#include "lib/files.h"
#include "platform/debug_sink.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using platform::HWND_BROADCAST;
using platform::LParam;
using platform::Message;
using platform::WindowEndpoint;
using platform::WindowHandle;
using platform::WParam;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the last text and bar position per panel, so tests read what the monitor showed. warning
// and suspendNotice start as "unset" so an untouched field can be told from one set to empty.
struct RecordingView : MonitorView {
    void setMessage(MonitorPanel panel, const std::string& text) override { messages[panel] = text; }
    void setBar(MonitorPanel panel, MonitorBar bar, int position) override { bars[{panel, bar}] = position; }
    void setWarning(const std::string& html) override { warning = html; }
    void setSuspendNotice(const std::string& html) override { suspendNotice = html; }

    // -1 marks a bar the monitor never set, as distinct from a position of 0.
    int bar(MonitorPanel panel, MonitorBar which) const {
        const auto found = bars.find({panel, which});
        return found == bars.end() ? -1 : found->second;
    }
    // Cleared means both panels hold an empty message and both bars sit at 0. messages.at throws
    // if a panel's message was never set, so this is only asked after the monitor has written both
    // panels.
    bool cleared() const {
        for (const MonitorPanel panel : {MonitorPanel::MicroPause, MonitorPanel::ExerciseBreak}) {
            if (messages.at(panel) != "" || bar(panel, MonitorBar::Break) != 0 ||
                bar(panel, MonitorBar::Cycle) != 0)
                return false;
        }
        return true;
    }

    std::map<MonitorPanel, std::string> messages;
    std::map<std::pair<MonitorPanel, MonitorBar>, int> bars;
    std::string warning = "unset";
    std::string suspendNotice = "unset";
};

// Serves what has been posted to this process's windows.
void pump() {
    // Waits up to 100 ms for each next message and returns only after the queue has stayed quiet
    // that long. Posted messages arrive later, so every check of a recorder needs a pump first.
    while (platform::WaitMessage(100ms))
        platform::DispatchMessages();
}

class MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keeps only the text after the first " - " of each debug line, so traces compare against
        // bare messages. The lock pairs with the one in takeTraces.
        platform::setDebugSink([this](std::string_view line) {
            std::lock_guard lock(traceMutex);
            const size_t message = line.find(" - ");
            traces.emplace_back(message == std::string_view::npos ? line : line.substr(message + 3));
        });
        page = WindowEndpoint::createChild();
        // The agent control's launcher always returns no child, so no test ever starts an agent
        // process.
        agentControl = std::make_unique<TBreakReminderCTRL>(
            AgentHost{GetTempFolder() + "program/", timers.factory(),
                      [](const std::string&) { return std::shared_ptr<platform::ChildProcess>(); }, 300ms});
        monitor = std::make_unique<BreakCycleMonitor>(view, messages, page->handle(), *agentControl,
                                                      timers.factory());
    }
    void TearDown() override { platform::setDebugSink({}); }

    // The target window is left 0. Only the message id, code and value matter to these tests.
    Message status(WParam code, LParam value) const { return Message{0, messages.breakStatus, code, value}; }
    Message control(WParam code, LParam value) const {
        return Message{0, messages.breakControl, code, value};
    }
    // Timer 0 belongs to the agent control, made first in SetUp. The monitor's two timers follow
    // it.
    testing::ManualTimer& watchdog() { return timers.at(1); }
    testing::ManualTimer& agentWatch() { return timers.at(2); }
    // Returns and empties the captured lines, so each check sees only what happened since the last
    // call.
    std::vector<std::string> takeTraces() {
        std::lock_guard lock(traceMutex);
        return std::exchange(traces, {});
    }

    BreakMessages messages = RegisterBreakMessages();
    // Receives every broadcast, which is how tests see what was sent to everyone.
    testing::WindowRecorder everyone;  // hears the broadcasts
    RecordingView view;
    testing::ManualTimers timers;
    std::unique_ptr<WindowEndpoint> page;
    std::unique_ptr<TBreakReminderCTRL> agentControl;
    std::unique_ptr<BreakCycleMonitor> monitor;
    std::mutex traceMutex;
    std::vector<std::string> traces;
};

// Create empties both panels and broadcasts code 201 with the page's window. With no agent or
// pop-up known, both handles hold HWND_BROADCAST and no watchdog runs yet.
TEST_F(MonitorTest, CreationClearsTheDisplayAndAnnouncesThePage) {
    monitor->Create();
    EXPECT_TRUE(view.cleared());
    pump();
    EXPECT_THAT(everyone.of(messages.breakControl), ElementsAre(std::make_pair(201, page->handle())));
    EXPECT_EQ(monitor->MonitorWnd(), HWND_BROADCAST);
    EXPECT_EQ(monitor->ReminderWnd(), HWND_BROADCAST);
    EXPECT_FALSE(monitor->WatchdogActive());
}

TEST_F(MonitorTest, EachStatusDoesWhatItsCodeSays) {
    using P = MonitorPanel;
    using B = MonitorBar;
    const struct {
        WParam code;
        LParam value;
        std::vector<std::string> trace;
        P panel;
        B bar;
        int position;  // -1: no bar changes
    } cases[] = {
        {1, 0, {"[CONSOLE] Reload Settings"}, P::MicroPause, B::Break, -1},
        {102, 0, {"[CONSOLE] Monitor Stopped"}, P::MicroPause, B::Break, -1},
        {210, 57, {}, P::MicroPause, B::Break, 57},
        {211, 12, {}, P::MicroPause, B::Cycle, 12},
        {220, 99, {}, P::ExerciseBreak, B::Break, 99},
        {221, 0, {}, P::ExerciseBreak, B::Cycle, 0},
        // What no bar can show is held at its ends.
        {210, 100, {}, P::MicroPause, B::Break, 99},
        {211, -5, {}, P::MicroPause, B::Cycle, 0},
        {221, 1LL << 40, {}, P::ExerciseBreak, B::Cycle, 99},
        {999, 57, {}, P::MicroPause, B::Break, -1},
    };
    // Create before each row resets the display and the handles, so rows do not leak into each
    // other. Stopping the watchdog lets the check below prove that this very status restarted it.
    for (const auto& item : cases) {
        monitor->Create();
        view.bars.clear();
        watchdog().stop();
        takeTraces();
        monitor->HandleBreakMessage(status(item.code, item.value));
        EXPECT_EQ(takeTraces(), item.trace) << item.code;
        // Code 102 clears the whole display. The other rows without a position, including the
        // unknown 999, touch no bar.
        if (item.position < 0) {
            EXPECT_TRUE(item.code == 102 ? view.cleared() : view.bars.empty()) << item.code;
        } else {
            EXPECT_EQ(view.bars.size(), 1u) << item.code;
            // Positions are held to 0..99, so 100 shows as 99, -5 as 0 and 2^40 as 99.
            EXPECT_EQ(view.bar(item.panel, item.bar), item.position) << item.code << " " << item.value;
        }
        // Every status, whatever its code, restarts the watchdog.
        EXPECT_TRUE(watchdog().isActive()) << item.code;
        EXPECT_EQ(watchdog().interval(), 10000ms);
    }
}

TEST_F(MonitorTest, MonitorStartedRemembersTheAgentAndAnswersIt) {
    testing::WindowRecorder agent("TestAgent");
    // Status 101 carries the agent's window in its value. The monitor keeps it as MonitorWnd and
    // answers 201 to that window alone, not to everyone.
    monitor->HandleBreakMessage(status(101, agent.handle()));
    EXPECT_THAT(takeTraces(), ElementsAre("[CONSOLE] Monitor Started:  " + std::to_string(agent.handle())));
    EXPECT_EQ(monitor->MonitorWnd(), agent.handle());
    pump();
    EXPECT_THAT(agent.of(messages.breakControl), ElementsAre(std::make_pair(201, page->handle())));

    // A query goes to the agent known; once it stopped, to everyone.
    monitor->HandleBreakMessage(status(103, 0));
    pump();
    // The query's answer is the agent's second control message, after the first 201.
    EXPECT_EQ(agent.of(messages.breakControl).size(), 2u);
    EXPECT_TRUE(everyone.of(messages.breakControl).empty());
    // Status 102 forgets the agent, so the next query's answer is broadcast.
    monitor->HandleBreakMessage(status(102, 0));
    EXPECT_EQ(monitor->MonitorWnd(), HWND_BROADCAST);
    monitor->HandleBreakMessage(status(103, 0));
    EXPECT_THAT(takeTraces(), ElementsAre("[CONSOLE] Query Received", "[CONSOLE] Monitor Stopped",
                                          "[CONSOLE] Query Received"));
    pump();
    EXPECT_THAT(everyone.of(messages.breakControl), ElementsAre(std::make_pair(201, page->handle())));
}

TEST_F(MonitorTest, AnAgentThatStartsAfterTheWarningTakesItAway) {
    // With no agent window present, CheckMonitor shows the warning.
    monitor->CheckMonitor();
    ASSERT_EQ(view.warning, kAgentWarningHtml);
    testing::WindowRecorder agent("TestAgent");
    monitor->HandleBreakMessage(status(101, agent.handle()));
    EXPECT_EQ(view.warning, "");
}

TEST_F(MonitorTest, AQueryBeforeAnyAgentIsAnsweredToEveryone) {
    monitor->HandleBreakMessage(status(103, 0));
    pump();
    EXPECT_THAT(everyone.of(messages.breakControl), ElementsAre(std::make_pair(201, page->handle())));
}

// 301 records the pop-up named by the value, and 302 forgets it only when the value names that
// same pop-up. The page's own codes and other control codes change nothing. No control message
// traces or starts the watchdog.
TEST_F(MonitorTest, ControlMessagesTrackThePopUpAndLeaveTheWatchdogAlone) {
    monitor->HandleBreakMessage(control(301, 7001));
    EXPECT_EQ(monitor->ReminderWnd(), 7001u);
    monitor->HandleBreakMessage(control(301, 7002));  // a later pop-up replaces it
    EXPECT_EQ(monitor->ReminderWnd(), 7002u);
    monitor->HandleBreakMessage(control(302, 7001));  // not the one tracked
    EXPECT_EQ(monitor->ReminderWnd(), 7002u);
    monitor->HandleBreakMessage(control(302, 7002 - (1LL << 32)));  // no window number
    EXPECT_EQ(monitor->ReminderWnd(), 7002u);
    for (const WParam own : {201, 202, 203, 104, 105})
        monitor->HandleBreakMessage(control(own, 7002));
    EXPECT_EQ(monitor->ReminderWnd(), 7002u);
    monitor->HandleBreakMessage(control(302, 7002));
    EXPECT_EQ(monitor->ReminderWnd(), HWND_BROADCAST);
    EXPECT_FALSE(monitor->WatchdogActive());
    EXPECT_THAT(takeTraces(), IsEmpty());
}

// After 101 and a bar update, the watchdog runs in two stages. The first silent tick forgets the
// agent, keeps the bars and broadcasts 203 with the page's window. The second tick clears the
// display, stops the watchdog and runs the check that shows the warning.
TEST_F(MonitorTest, TheWatchdogAsksOnceThenGivesUp) {
    testing::WindowRecorder agent("TestAgent");
    monitor->HandleBreakMessage(status(101, agent.handle()));
    monitor->HandleBreakMessage(status(211, 40));
    monitor->SetMessage(MonitorPanel::MicroPause, "Next micropause in about 4 minutes.");
    pump();
    // Drops the messages heard so far, so the 203 is the only one counted.
    everyone.received.clear();

    // Ten silent seconds: who is there, with the page's window; the agent is forgotten.
    watchdog().tick();
    EXPECT_EQ(monitor->MonitorWnd(), HWND_BROADCAST);
    EXPECT_TRUE(monitor->WatchdogActive());
    EXPECT_EQ(view.bar(MonitorPanel::MicroPause, MonitorBar::Cycle), 40);
    pump();
    EXPECT_THAT(everyone.of(messages.breakControl), ElementsAre(std::make_pair(203, page->handle())));

    // Ten more: the display is cleared, the watchdog stops and the agent is checked.
    view.warning = "unset";
    watchdog().tick();
    EXPECT_TRUE(view.cleared());
    EXPECT_FALSE(monitor->WatchdogActive());
    EXPECT_EQ(view.warning, kAgentWarningHtml);
    pump();
    // The second tick broadcasts nothing more; the count is still the single 203.
    EXPECT_EQ(everyone.of(messages.breakControl).size(), 1u);
}

// A 101 between ticks resets the two stages, so the next silent tick asks again instead of
// clearing.
TEST_F(MonitorTest, AnAgentThatAnswersTheWatchdogIsKnownAgain) {
    testing::WindowRecorder agent("TestAgent");
    monitor->HandleBreakMessage(status(101, agent.handle()));
    watchdog().tick();
    monitor->HandleBreakMessage(status(101, agent.handle()));
    monitor->HandleBreakMessage(status(221, 30));
    watchdog().tick();  // asks again rather than clearing
    EXPECT_EQ(view.bar(MonitorPanel::ExerciseBreak, MonitorBar::Cycle), 30);
    EXPECT_TRUE(monitor->WatchdogActive());
}

// The agent's end shows at once: its window leaving the bus brings the warning
// without waiting for the watchdog, whether or not the agent said it stopped.
TEST_F(MonitorTest, TheAgentsWindowLeavingTheBusShowsTheWarningAtOnce) {
    // This agent window has the agent class and caption and answers every message with the
    // monitoring bit. While it exists, agent-watch ticks change nothing, even after a 102.
    for (const bool saysStopped : {true, false}) {
        SCOPED_TRACE(saysStopped ? "status 102, then the window goes" : "the window goes without a word");
        auto agent = WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption,
                                            [](const Message&) { return kAgentMonitoringBit; });
        monitor->HandleBreakMessage(status(101, agent->handle()));
        monitor->HandleBreakMessage(status(211, 40));
        view.warning = "unset";
        agentWatch().tick();
        if (saysStopped) {
            monitor->HandleBreakMessage(status(102, 0));
            agentWatch().tick();  // the agent is still ending
        } else {
            EXPECT_EQ(view.bar(MonitorPanel::MicroPause, MonitorBar::Cycle), 40);
        }
        EXPECT_EQ(view.warning, "unset");
        EXPECT_TRUE(monitor->WatchingAgent());

        // Destroying the endpoint takes its window off the bus. The next agent-watch tick clears
        // the display, warns, and ends both the watchdog and the watching.
        agent.reset();
        agentWatch().tick();
        EXPECT_TRUE(view.cleared());
        EXPECT_EQ(view.warning, kAgentWarningHtml);
        EXPECT_FALSE(monitor->WatchdogActive());
        EXPECT_FALSE(monitor->WatchingAgent());
    }
}

// An agent the page learned of only from another console's subscription, or one
// whose window is gone already, still ends with the warning.
TEST_F(MonitorTest, MonitorStoppedWatchesTheAgentsWindowEvenWhenItWasNeverAnnounced) {
    // No 101 names this window. The 102 alone starts the watching, and the window made with the
    // agent class and caption is found without its handle being given.
    auto agent = WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption);
    monitor->HandleBreakMessage(status(102, 0));
    EXPECT_TRUE(monitor->WatchingAgent());
    agentWatch().tick();
    EXPECT_EQ(view.warning, "unset");
    agent.reset();
    agentWatch().tick();
    EXPECT_EQ(view.warning, kAgentWarningHtml);

    view.warning = "unset";
    // This 102 comes when no agent window exists at all, and one tick brings the warning.
    monitor->HandleBreakMessage(status(102, 0));
    agentWatch().tick();
    EXPECT_EQ(view.warning, kAgentWarningHtml);
}

// While the page's own window is out of reach the bus's folder is being made anew:
// an agent out of reach then is no agent gone.
TEST_F(MonitorTest, AnUnreachableBusIsNoAgentGone) {
    // The temporary endpoint is destroyed at the end of this statement, so ownGone names a window
    // that no longer exists.
    const WindowHandle ownGone = WindowEndpoint::createChild()->handle();
    BreakCycleMonitor blind(view, messages, ownGone, *agentControl, timers.factory());
    auto agent = WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption);
    blind.HandleBreakMessage(status(101, agent->handle()));
    view.warning = "unset";
    agent.reset();
    // timers.last() is the newest timer, made by the blind monitor. Its tick finds the page's own
    // window gone and so declares nothing.
    timers.last().tick();
    EXPECT_TRUE(blind.WatchingAgent());
    EXPECT_EQ(view.warning, "unset");
}

// Any status starts the watchdog, and each watchdog tick reads the suspend values again. A change
// in the registry therefore shows on the next tick.
TEST_F(MonitorTest, EveryTickShowsTheSuspensionAnew) {
    // Used only to write values under the client's registry key.
    TQRClientSettings settings;
    monitor->HandleBreakMessage(status(999, 0));
    settings.WriteValue(kSuspendRemindersValue, true);
    settings.WriteValue(kResumeDateTimeValue, std::string("40000.75"));
    watchdog().tick();
    EXPECT_EQ(view.suspendNotice, "<B>Reminders suspended until " + FormatDateTime("c", 40000.75) + "</B>");
    settings.WriteValue(kSuspendRemindersValue, false);
    monitor->HandleBreakMessage(status(999, 0));  // that tick stopped the watchdog: no agent was known
    watchdog().tick();
    EXPECT_EQ(view.suspendNotice, "");
}

TEST_F(MonitorTest, TheSuspensionNoticeReadsTheRegistry) {
    TQRClientSettings settings;
    const struct {
        std::optional<bool> suspended;
        std::optional<std::string> resume;
        std::string until;  // empty: no notice
    } cases[] = {
        {std::nullopt, std::nullopt, ""},
        {false, std::string("40000.75"), ""},
        {true, std::string("40000.75"), FormatDateTime("c", 40000.75)},
        {true, std::string("40000"), FormatDateTime("c", 40000)},
        // A text that is no number is the base date.
        {true, std::string("soon"), FormatDateTime("c", 0)},
    };
    // Both values are deleted first so each row stands alone. A missing or false flag hides the
    // notice. Otherwise the resume text is read as a day number and formatted with "c".
    for (const auto& item : cases) {
        TVettRegEdit user;
        user.SetKey(settings.RegistryKey);
        user.DeleteValue(kSuspendRemindersValue);
        user.DeleteValue(kResumeDateTimeValue);
        if (item.suspended) settings.WriteValue(kSuspendRemindersValue, *item.suspended);
        if (item.resume) settings.WriteValue(kResumeDateTimeValue, *item.resume);
        monitor->ShowSuspendNotice();
        EXPECT_EQ(view.suspendNotice,
                  item.until.empty() ? "" : "<B>Reminders suspended until " + item.until + "</B>")
            << item.resume.value_or("-");
    }
    EXPECT_NE(FormatDateTime("c", 40000.75).find("2009"), std::string::npos);
}

// With the flag set and no resume value, the notice shows the current time. Formatting Now before
// and after the call allows for the clock moving on in between.
TEST_F(MonitorTest, ASuspensionWithoutItsEndShowsNow) {
    TQRClientSettings settings;
    settings.WriteValue(kSuspendRemindersValue, true);
    const std::string before = FormatDateTime("c", Now());
    monitor->ShowSuspendNotice();
    const std::string after = FormatDateTime("c", Now());
    EXPECT_TRUE(view.suspendNotice == "<B>Reminders suspended until " + before + "</B>" ||
                view.suspendNotice == "<B>Reminders suspended until " + after + "</B>")
        << view.suspendNotice;
}

// Each row's agent answers with the given reply. Replies with the 0x10 bit set (0x11, 0x10) hide
// the warning, and 0x01 and 0 keep it.
TEST_F(MonitorTest, TheWarningShowsWhileTheAgentDoesNotMonitor) {
    monitor->CheckMonitor();
    EXPECT_EQ(view.warning, kAgentWarningHtml);
    EXPECT_NE(view.warning.find("<a href=\"1\">Click here to start monitoring</a>"), std::string::npos);
    const struct {
        platform::LResult reply;
        bool warned;
    } cases[] = {{0x11, false}, {0x10, false}, {0x01, true}, {0, true}};
    for (const auto& item : cases) {
        // Each endpoint lives only for its row, so one agent window exists per check.
        const auto agent = WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption,
                                                  [&item](const Message&) { return item.reply; });
        monitor->CheckMonitor();
        EXPECT_EQ(view.warning, item.warned ? std::string(kAgentWarningHtml) : "") << item.reply;
    }
}

// Only the link target "1" starts the agent. Running out the agent control's timer finishes the
// start, the callback runs, and the check shows the warning again because the launcher started
// nothing.
TEST_F(MonitorTest, TheWarningLinkStartsTheAgentAndChecksAgain) {
    monitor->WarningLinkClicked("2");
    EXPECT_FALSE(monitor->StartingAgent());

    bool done = false;
    monitor->WarningLinkClicked("1", [&done] { done = true; });
    EXPECT_TRUE(monitor->StartingAgent());
    view.warning = "unset";
    timers.at(0).runOut();  // the agent control's waits
    EXPECT_TRUE(done);
    EXPECT_EQ(view.warning, kAgentWarningHtml);  // no agent file: still not running
}

// CloseReminderWindow sends WM_CLOSE to the tracked pop-up, and with none tracked it sends
// nothing.
TEST_F(MonitorTest, ClosingThePopUpForgetsItOnlyWhenTheCloseWasTaken) {
    std::vector<std::uint32_t> received;
    auto popup =
        WindowEndpoint::create("TStretchPadRemMsg", "Micropause Reminder", [&](const Message& message) {
            received.push_back(message.message);
            return 0;
        });
    monitor->CloseReminderWindow();  // none tracked: nothing is sent
    EXPECT_THAT(received, IsEmpty());

    monitor->HandleBreakMessage(control(301, popup->handle()));
    monitor->CloseReminderWindow();
    EXPECT_THAT(received, ElementsAre(platform::WM_CLOSE));
    EXPECT_EQ(monitor->ReminderWnd(), HWND_BROADCAST);

    // A pop-up that has gone cannot take it: it stays tracked for the next try.
    const WindowHandle gone = popup->handle();
    // Destroying the endpoint leaves gone as the handle of a window that no longer exists.
    popup.reset();
    monitor->HandleBreakMessage(control(301, gone));
    monitor->CloseReminderWindow();
    EXPECT_EQ(monitor->ReminderWnd(), gone);
}

}  // namespace
}  // namespace tw
