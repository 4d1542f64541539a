// The real agent in simulation, wmsg as the console, stand-in pop-ups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <set>

#include "agent/core/agent_log.h"
#include "agent/core/suspend_registry.h"
#include "agent/tests/agent_harness.h"
#include "breaklog/cluster_list.h"
#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/numbers.h"
#include "platform/message_bus.h"

namespace tw {
namespace {

using testing::AgentHarness;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::MatchesRegex;
using testing::WaitUntil;
using testing::WmsgLine;
using testing::WmsgWindow;

auto status(std::uint64_t code) {
    return [code](const WmsgLine& line) { return line.is(kMsgBreakStatusName, code); };
}
bool closed(const std::vector<WmsgLine>& popup) {
    return std::any_of(popup.begin(), popup.end(),
                       [](const WmsgLine& line) { return line.message == platform::WM_CLOSE; });
}
auto text(std::uint64_t tag, std::string wanted) {
    return [tag, wanted](const WmsgLine& line) { return line.dwData == tag && line.text == wanted; };
}

// The records of a log as "MP|displayed|ignored|natural".
std::vector<std::string> logRecords(const std::string& path) {
    TClusterList log;
    if (!log.LoadFromFile(path)) return {};
    std::vector<std::string> out;
    for (log.First(); !log.Eof(); log.Next()) {
        const auto flag = [&](const char* name) { return log.FieldByName(name)->AsBoolean() ? "|1" : "|0"; };
        out.push_back(log.FieldByName("BreakType")->AsString() + flag("Displayed") + flag("Ignored") +
                      flag("NaturalBreak"));
    }
    return out;
}

// The calendar days the records of a log are filed under, as "year-month-day".
std::set<std::string> logDays(const std::string& path) {
    TClusterList log;
    if (!log.LoadFromFile(path)) return {};
    std::set<std::string> days;
    for (log.First(); !log.Eof(); log.Next()) {
        days.insert(log.FieldByName("Year")->AsString() + "-" + log.FieldByName("Month")->AsString() + "-" +
                    log.FieldByName("Day")->AsString());
    }
    return days;
}

class AgentEndToEnd : public ::testing::Test {
  protected:
    // Waits for the agent's start (101) and makes the console listen, as the
    // monitor page does with 201.
    void subscribe() {
        const auto started = console.waitFor(status(kStatusMonitorStarted));
        ASSERT_TRUE(started.has_value());
        EXPECT_EQ(started->lParam, agent.agentWindow());
        ASSERT_TRUE(agent.control(kControlAnnouncePage, console.window()));
    }
    std::string currentLog() const { return agent.dataPath() + "CurrentMonthBreaks.HLV"; }
    std::string reminderArguments(int kind) const {
        return std::to_string(agent.agentWindow()) + " " + std::to_string(kind);
    }

    AgentHarness agent;
    WmsgWindow console{{"--class", "TFrmOrvConsole", "--caption", "Tidewell - Personal Edition"}};
};

// A one-minute micropause with 30 seconds of warning and 20 of rest: the first
// reminder is taken, the second ignored, then a natural break, then the exercise
// break's natural break.
TEST_F(AgentEndToEnd, FromTheFirstStatusThroughTheRemindersToTheAnalysis) {
    agent.writeSettings(
        "<MPCycleLength>1</MPCycleLength><MPWarningPeriod>30</MPWarningPeriod>"
        "<MPRestDuration>20</MPRestDuration>");
    // Twenty times real time: the rest lasts a second, time enough on a busy machine
    // for the reminder to report its window and follow the bar.
    agent.start({"--simulate", "20", "--start-time", "2024-03-14T09:00", "--activity",
                 "active:40s,idle:30s,active:70s,idle"});
    subscribe();

    // The cycle bar climbs to the warning (half of the minute), when the reminder starts.
    std::vector<std::int64_t> cycle;
    ASSERT_TRUE(console.waitFor([&](const WmsgLine& line) {
        if (line.is(kMsgBreakStatusName, kStatusMicroPauseCycle)) cycle.push_back(line.lParam);
        return line.is(kMsgBreakStatusName, kStatusMicroPauseCycle) && line.lParam >= 50;
    }));
    EXPECT_TRUE(std::is_sorted(cycle.begin(), cycle.end()));
    EXPECT_GE(std::set<std::int64_t>(cycle.begin(), cycle.end()).size(), 5u);
    ASSERT_TRUE(console.sawOrWaitFor(
        0, text(kCopyDataMicroPauseText, "Time for a micropause: rest for 20 seconds.")));

    ASSERT_TRUE(WaitUntil([&] { return logRecords(currentLog()).size() == 4; }));
    EXPECT_THAT(logRecords(currentLog()), ElementsAre("MP|1|0|0", "MP|1|1|0", "MP|0|0|1", "EB|0|0|1"));
    EXPECT_THAT(agent.reminderStarts(), ElementsAre(reminderArguments(0), reminderArguments(0)));

    // The first pop-up's bar followed the rest and was full when the pop-up closed;
    // the second, ignored, stayed open until the next rest.
    const std::uint32_t reminderStatus = platform::RegisterWindowMessage(kMsgReminderStatusName);
    ASSERT_TRUE(WaitUntil([&] {
        const auto popups = agent.reminderMessages();
        return popups.size() == 2 && closed(popups[0]) && closed(popups[1]);
    }));
    std::vector<std::int64_t> progress;
    const auto popups = agent.reminderMessages();
    for (const WmsgLine& line : popups[0]) {
        if (line.message == reminderStatus && line.wParam == kReminderInactivity)
            progress.push_back(line.lParam);
    }
    // The close, sent, may overtake the last posted progress.
    std::sort(progress.begin(), progress.end());
    EXPECT_GE(std::set<std::int64_t>(progress.begin(), progress.end()).size(), 3u);
    EXPECT_EQ(progress.back(), 20);  // the seconds of rest: the whole break

    EXPECT_THAT(logDays(currentLog()), ElementsAre("2024-3-14"));
}

TEST_F(AgentEndToEnd, WithTheDefaultSettingsAMicropauseIsDueAfterFiveMinutesOfActivity) {
    agent.start({"--simulate", "300", "--activity", "active"});
    subscribe();
    // It comes at 4:45 of the five minutes, when the cycle bar stands at 95.
    ASSERT_TRUE(console.waitFor([](const WmsgLine& line) {
        return line.is(kMsgBreakStatusName, kStatusMicroPauseCycle) && line.lParam == 95;
    }));
    ASSERT_TRUE(console.sawOrWaitFor(
        0, text(kCopyDataMicroPauseText, "Time for a micropause: rest for 10 seconds.")));
    ASSERT_TRUE(WaitUntil([&] { return !agent.reminderStarts().empty(); }));
    EXPECT_EQ(agent.reminderStarts()[0], reminderArguments(0));
}

TEST_F(AgentEndToEnd, ChangedSettingsAreReadAgain) {
    agent.start({"--simulate", "50", "--activity", "active"});
    subscribe();
    ASSERT_TRUE(console.waitFor(text(kCopyDataMicroPauseText, "Next micropause in about 5 minutes.")));
    const std::uint32_t changed = platform::RegisterWindowMessage(kMsgSettingsChangedName);

    // The console's broadcast after a save: the agent reads the document again, logs
    // what now applies and tells the console.
    const auto reload = [&](const std::string& elements, const std::string& wanted,
                            const std::string& logged) {
        agent.writeSettings(elements);
        const std::size_t since = console.seen().size();
        ASSERT_TRUE(platform::PostMessage(platform::HWND_BROADCAST, changed, 0, 0));
        ASSERT_TRUE(console.waitFor(status(kStatusReloadSettings)));
        EXPECT_TRUE(console.sawOrWaitFor(since, text(kCopyDataMicroPauseText, wanted))) << wanted;
        const auto log = testing::FileLines(AgentLog::DefaultPath());
        ASSERT_FALSE(log.empty());
        EXPECT_THAT(log.back(), ::testing::EndsWith("] Settings read again: settings from " +
                                                    agent.dataPath() + "10207.xml; " + logged));
    };
    reload("<MPEnabled>0</MPEnabled>", "Micropauses are switched off.",
           "no micropauses, an exercise break every 30 minutes.");
    reload("<MPEnabled>true</MPEnabled><MPCycleLength>12</MPCycleLength>",
           "Next micropause in about 12 minutes.",
           "a micropause every 12 minutes, an exercise break every 30 minutes.");
}

TEST_F(AgentEndToEnd, ASuspensionStopsTheRemindersUntilResumed) {
    // No agent runs: the suspension waits in the user key for the next one.
    std::string output;
    ASSERT_EQ(agent.runCommand({"--suspend", "30"}, &output), 0);
    EXPECT_THAT(output,
                ::testing::MatchesRegex("Reminders are suspended until [^;]+; the agent is not running, "
                                        "so this applies when it starts\\.\n"));
    TQRClientSettings settings;
    EXPECT_EQ(VarToBool(settings.ReadValue(kSuspendRemindersValue, false)), true);
    const double until = StrToFloatOrZero(VarToStr(settings.ReadValue(kResumeDateTimeValue, std::string())));
    EXPECT_NEAR(until, Now() + 30.0 / 1440, 1.0 / 1440);

    // Sixty times real time: a cycle lasts five seconds, time enough on a busy
    // machine for the reminder to report its window before the next one is due.
    agent.start({"--simulate", "60", "--activity", "active"});
    subscribe();
    ASSERT_TRUE(console.waitFor([](const WmsgLine& line) {
        return line.dwData == kCopyDataMicroPauseText &&
               line.text.find("suspended until") != std::string::npos;
    }));
    // Ninety heartbeats, five simulated seconds apart: more than the five minutes a
    // reminder would take.
    int beats = 0;
    ASSERT_TRUE(console.waitFor([&](const WmsgLine& line) {
        return line.is(kMsgBreakStatusName, kStatusMicroPauseCycle) && line.lParam == 0 && ++beats == 90;
    }));
    EXPECT_THAT(agent.reminderStarts(), IsEmpty());

    ASSERT_EQ(agent.runCommand({"--resume"}, &output), 0);
    EXPECT_EQ(output, "Reminders are resumed.\n");
    EXPECT_EQ(VarToBool(settings.ReadValue(kSuspendRemindersValue, true)), false);
    ASSERT_TRUE(WaitUntil([&] { return !agent.reminderStarts().empty(); }));

    // Suspending again closes the open reminder, after telling it monitoring stopped.
    // On a slow machine another cycle may have passed meanwhile, its reminder taking
    // the place of the first: the open one is the last started.
    ASSERT_TRUE(WaitUntil([&] {
        const auto popups = agent.reminderMessages();
        return std::any_of(popups.begin(), popups.end(), [](const std::vector<WmsgLine>& popup) {
            return !popup.empty();  // a pop-up has heard from the agent
        });
    }));
    ASSERT_EQ(agent.runCommand({"--suspend", "60"}, &output), 0);
    EXPECT_THAT(output, ::testing::MatchesRegex("Reminders are suspended until [^;]+\\.\n"));
    EXPECT_EQ(VarToBool(settings.ReadValue(kSuspendRemindersValue, false)), true);
    const std::size_t open = agent.reminderStarts().size() - 1;
    ASSERT_TRUE(WaitUntil([&] {
        const auto popups = agent.reminderMessages();
        return popups.size() > open && closed(popups[open]);
    }));
    const auto messages = agent.reminderMessages()[open];
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const WmsgLine& line) {
        return line.is(kMsgReminderStatusName, kReminderMonitorStopped);
    }));
}

TEST_F(AgentEndToEnd, TheLogOfAMonthMovesToItsNameAtMidnight) {
    agent.start({"--simulate", "300", "--start-time", "2024-01-31T23:50", "--activity",
                 "active:4m,idle:10m,active:1m,idle"});
    const std::string january = agent.dataPath() + "MonthBreaks202401.HLV";
    ASSERT_TRUE(
        WaitUntil([&] { return logRecords(currentLog()).size() == 2 && logRecords(january).size() == 2; }));
    EXPECT_THAT(logRecords(january), ElementsAre("MP|0|0|1", "EB|0|0|1"));
    EXPECT_THAT(logRecords(currentLog()), ElementsAre("MP|0|0|1", "EB|0|0|1"));
    EXPECT_THAT(logDays(january), ElementsAre("2024-1-31"));
    EXPECT_THAT(logDays(currentLog()), ElementsAre("2024-2-1"));
}

TEST_F(AgentEndToEnd, CommandsQueriesAndTheEnd) {
    agent.start({"--simulate", "10", "--activity", "idle"});
    subscribe();
    platform::LResult reply = 0;
    ASSERT_TRUE(platform::SendMessageTimeout(agent.agentWindow(), WM_AGENTCOMMAND, kAgentStatusQuery, 1,
                                             platform::SMTO_ABORTIFHUNG, kAgentCommandTimeout, &reply));
    EXPECT_EQ(reply & kAgentMonitoringBit, kAgentMonitoringBit);
    // The console's start notice and its watchdog both bring the agent's window again.
    ASSERT_TRUE(platform::SendMessageTimeout(agent.agentWindow(), WM_AGENTCOMMAND, kAgentStarted, 0,
                                             platform::SMTO_ABORTIFHUNG, kAgentCommandTimeout, &reply));
    EXPECT_EQ(console.waitFor(status(kStatusMonitorStarted))->lParam, agent.agentWindow());
    ASSERT_TRUE(agent.control(kControlWhoIsThere, console.window()));
    EXPECT_EQ(console.waitFor(status(kStatusMonitorStarted))->lParam, agent.agentWindow());

    // One agent per user: a second start leaves at once.
    EXPECT_EQ(agent.runCommand({}), 0);

    // The debug page's forced states: a micropause reminder, then an exercise break
    // that replaces it.
    ASSERT_TRUE(agent.control(kControlForceMicroPause, kCycleWarning));
    ASSERT_TRUE(WaitUntil([&] { return agent.reminderStarts().size() == 1; }));
    ASSERT_TRUE(WaitUntil(
        [&] { return !agent.reminderMessages().empty() && agent.reminderMessages()[0].size() > 0; }));
    ASSERT_TRUE(agent.control(kControlForceExerciseBreak, kCycleWarning));
    ASSERT_TRUE(WaitUntil([&] { return agent.reminderStarts().size() == 2; }));
    EXPECT_EQ(agent.reminderStarts()[1], reminderArguments(1));
    EXPECT_TRUE(WaitUntil([&] { return closed(agent.reminderMessages()[0]); }));

    // The end: the console hears that monitoring stopped, the open pop-up too.
    ASSERT_TRUE(WaitUntil(
        [&] { return agent.reminderMessages().size() == 2 && !agent.reminderMessages()[1].empty(); }));
    agent.process().signal(SIGTERM);
    ASSERT_TRUE(console.waitFor(status(kStatusMonitorStopped)));
    EXPECT_EQ(agent.process().wait(), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const auto messages = agent.reminderMessages()[1];
        return std::any_of(messages.begin(), messages.end(), [](const WmsgLine& line) {
            return line.is(kMsgReminderStatusName, kReminderMonitorStopped);
        });
    }));
}

TEST_F(AgentEndToEnd, AnEnforcedExerciseBreakStartsTheCoach) {
    agent.writeSettings("<EBEnforcedBreak>-1</EBEnforcedBreak><EBReminderStyle>ShowEx</EBReminderStyle>");
    agent.start({"--simulate", "10", "--activity", "idle"});
    subscribe();
    ASSERT_TRUE(agent.control(kControlForceExerciseBreak, kCycleWarning));
    ASSERT_TRUE(WaitUntil([&] { return !agent.coachStarts().empty(); }));
    EXPECT_THAT(agent.coachStarts(), ElementsAre("ShowEx Enforced 1"));
    EXPECT_THAT(agent.reminderStarts(), IsEmpty());
    // WM_CLOSE ends the agent as its tray's Quit does.
    ASSERT_TRUE(platform::PostMessage(agent.agentWindow(), platform::WM_CLOSE, 0, 0));
    ASSERT_TRUE(console.waitFor(status(kStatusMonitorStopped)));
    EXPECT_EQ(agent.process().wait(), 0);
    // What the coach wrote is in the agent's log, each line under its name.
    const std::string coach =
        "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}.[0-9]{2}.[0-9]{2} \\[[0-9]+\\] Stretchpad\\.dll: ";
    EXPECT_THAT(testing::FileLines(AgentLog::DefaultPath()),
                IsSupersetOf({MatchesRegex(coach + "The coach stands in\\."),
                              MatchesRegex(coach + "It shows no window\\.")}));
}

}  // namespace
}  // namespace tw
