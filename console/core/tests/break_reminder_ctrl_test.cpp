/*
 * Tests TBreakReminderCTRL, which finds the agent file under the program folder, launches it
 * through the launcher it is given, waits on its own timer for the agent's window and then sends
 * that window a started command. The fixture builds the controller with a ManualTimers factory, so
 * every wait becomes a recorded start interval that the test ticks by hand. Its launcher records
 * each path and spawns a child that either ends at once or keeps running. A debug sink collects
 * trace messages. FakeAgent supplies a window with the agent's class and caption that records each
 * command it gets. The tests compare launch counts, the pause schedule and the trace lines.
 */
#include "console/core/break_reminder_ctrl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "console/core/tests/manual_timer.h"
#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "platform/debug_sink.h"
#include "platform/message_bus.h"
#include "testsupport/wmsg_window.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using platform::LResult;
using platform::Message;
using platform::WindowEndpoint;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace fs = std::filesystem;

// Stands in for the agent: a window of the agent's class and caption in this process.
struct FakeAgent {
    // The same reply answers every message the window gets, so one FakeAgent serves both status
    // queries and the started command.
    explicit FakeAgent(LResult reply) {
        window =
            WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption, [this, reply](const Message& m) {
                // Only wParam and lParam are kept; tests compare them against pairs such as
                // (kAgentStatusQuery, 1).
                commands.emplace_back(m.wParam, m.lParam);
                return reply;
            });
    }
    // The window exists only while this object lives, so a FakeAgent created partway through a
    // test makes the agent appear at that moment.
    std::unique_ptr<WindowEndpoint> window;
    std::vector<std::pair<platform::WParam, platform::LParam>> commands;
};

class AgentControl : public ::testing::Test {
  protected:
    void SetUp() override {
        // programFolder ends with '/', so agent paths are built by plain concatenation, for
        // example programFolder + "Addins/mon_tlm.dll".
        programFolder = GetTempFolder() + "program/";
        fs::create_directories(programFolder + "Addins");
        // With this file present the controller finds an agent to launch;
        // AMissingAgentFileStartsNothing removes it to show the opposite.
        std::ofstream(programFolder + "Addins/mon_tlm.dll") << "agent";
        // Trace lines start with the time and thread id; the tests read the message.
        platform::setDebugSink([this](std::string_view line) {
            // The sink and traceLines both touch traces, so both hold traceMutex.
            std::lock_guard lock(traceMutex);
            // A line without " - " is kept whole; otherwise everything after the first " - " is
            // kept.
            const size_t message = line.find(" - ");
            traces.emplace_back(message == std::string_view::npos ? line : line.substr(message + 3));
        });
        control = std::make_unique<TBreakReminderCTRL>(
            AgentHost{programFolder, timers.factory(),
                      [this](const std::string& program) {
                          launched.push_back(program);
                          // What starts in the agent's place: a process that ends at once, or
                          // one that keeps running as an agent slow to show its window would.
                          auto child = keepsRunning ? platform::startProcess("sleep", {"30"})
                                                    : platform::startProcess("true", {});
                          // Waiting for the short child to exit before returning means the
                          // controller sees it gone, so each later try launches again, which gives
                          // the 20 launches in AnAgentThatNeverShowsIsStartedTwentyTimes.
                          if (!keepsRunning) child->waitForExit(10s);
                          // Kept so TearDown can kill and reap each child that is still alive.
                          children.push_back(child);
                          // onLaunch receives the number of launches including this one, so 1 for
                          // the first.
                          if (onLaunch) onLaunch(launched.size());
                          return child;
                      },
                      300ms});
        // timer() is the first timer the factory made, which is the controller's. onStart passes
        // onSleep the count of starts so far, letting a test act between two pauses.
        timer().onStart = [this](std::size_t count) {
            if (onSleep) onSleep(count);
        };
    }
    void TearDown() override {
        // Clearing the sink first stops further trace lines from reaching this fixture's vector.
        platform::setDebugSink({});
        for (const auto& child : children) {
            kill(child->pid(), SIGKILL);
            // SIGKILL followed by a wait reaps each child, so no sleeping child outlives the test.
            child->waitForExit(10s);
        }
    }
    testing::ManualTimer& timer() { return timers.at(0); }
    // Starts the agent and lets every wait run out; true when Finished was called.
    bool startMonitor() {
        bool finished = false;
        control->StartMonitor([&finished] { finished = true; });
        // runOut ticks until the controller stops the timer, at most 1000 ticks, so the whole
        // retry schedule runs without real waiting.
        timer().runOut();
        return finished;
    }
    const std::vector<std::chrono::milliseconds>& sleeps() { return timer().starts; }

    std::vector<std::string> traceLines() {
        std::lock_guard lock(traceMutex);
        return traces;
    }
    // One 2000ms pause per try, then a further 2000ms and a closing 500ms. For example,
    // schedule(20) sums to 20×2 + 2 + 0.5 = 42.5 seconds, and schedule(0) holds only the last two
    // pauses.
    static std::vector<std::chrono::milliseconds> schedule(int starts) {
        std::vector<std::chrono::milliseconds> pauses(starts, 2000ms);
        pauses.push_back(2000ms);
        pauses.push_back(500ms);
        return pauses;
    }

    std::string programFolder;
    testing::ManualTimers timers;
    std::unique_ptr<TBreakReminderCTRL> control;
    std::vector<std::string> launched;
    std::vector<std::shared_ptr<platform::ChildProcess>> children;
    std::function<void(std::size_t)> onSleep;
    std::function<void(std::size_t)> onLaunch;
    bool keepsRunning = false;
    std::mutex traceMutex;
    std::vector<std::string> traces;
};

TEST_F(AgentControl, IsMonitorRunningReadsTheMonitoringBit) {
    // Without a window the query is never sent, which the missing "Status returned" trace line
    // confirms.
    EXPECT_FALSE(control->IsMonitorRunning());  // no agent window: nothing is sent
    EXPECT_THAT(traceLines(), Not(Contains(::testing::HasSubstr("Status returned"))));

    const struct {
        LResult reply;
        bool monitoring;
    } cases[] = {{0x11, true}, {0x10, true}, {0x01, false}, {0, false}};
    for (const auto& item : cases) {
        FakeAgent agent(item.reply);
        EXPECT_EQ(control->IsMonitorRunning(), item.monitoring) << item.reply;
        // Each case's fresh FakeAgent gets exactly one status query, with lParam 1.
        EXPECT_THAT(agent.commands, ElementsAre(std::make_pair(kAgentStatusQuery, 1)));
        EXPECT_EQ(traceLines().back(), "Status returned 1 ires = " + std::to_string(item.reply));
    }
}

TEST_F(AgentControl, AHungAgentCountsAsNotMonitoring) {
    testing::WmsgListener agent(
        {"--class", kAgentWindowClass, "--caption", kAgentWindowCaption, "--reply", "17"});
    // A stopped process cannot answer, so the send fails and the trace shows result 0 and ires 0.
    // After SIGCONT the same window replies 17, which is 0x11 and has the monitoring bit set.
    agent.process.stop();
    EXPECT_FALSE(control->IsMonitorRunning());
    EXPECT_EQ(traceLines().back(), "Status returned 0 ires = 0");
    agent.process.signal(SIGCONT);
    EXPECT_TRUE(control->IsMonitorRunning());
}

TEST_F(AgentControl, AnAgentThatNeverShowsIsStartedTwentyTimes) {
    EXPECT_TRUE(startMonitor());
    // No window ever appears, so each of the 20 tries launches the file anew.
    EXPECT_EQ(launched, std::vector<std::string>(20, programFolder + "Addins/mon_tlm.dll"));
    EXPECT_EQ(sleeps(), schedule(20));  // 42.5 seconds in all
    const auto lines = traceLines();
    EXPECT_EQ(lines.front(), programFolder + "Addins/mon_tlm.dll");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Starting monitor : mon_tlm.dll"), 20);
    // After the last pause the controller still sends once; with no window the send returns 0.
    EXPECT_EQ(lines[lines.size() - 2], "Sending message : Tapline Monitor");
    EXPECT_EQ(lines.back(), "Sending message returned 0 ires = 0");
}

TEST_F(AgentControl, AnAgentStillStartingIsNotStartedAgain) {
    // The first child stays alive, so the 19 later tries only trace "Monitor still starting" and
    // launch nothing.
    keepsRunning = true;
    EXPECT_TRUE(startMonitor());
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(sleeps(), schedule(20));  // the schedule stays as it is
    const auto lines = traceLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Monitor still starting : mon_tlm.dll"), 19);

    // Nor by the next request while it still runs; once it has ended, it is.
    timer().starts.clear();
    EXPECT_TRUE(startMonitor());
    EXPECT_EQ(launched.size(), 1u);
    // Once the first child has been killed and reaped, the next request launches a second one.
    kill(children[0]->pid(), SIGKILL);
    children[0]->waitForExit(10s);
    EXPECT_TRUE(startMonitor());
    EXPECT_EQ(launched.size(), 2u);
}

TEST_F(AgentControl, AnAgentThatEndsEarlyIsStartedAgainOnTheNextTry) {
    keepsRunning = true;
    // The first agent ends after its second pause; the next try starts another.
    onSleep = [this](std::size_t count) {
        // The second timer start comes from the second try, which saw the child still running.
        // Killing the child there makes the third try launch again. That second launch brings a
        // FakeAgent, so schedule(3) holds three try pauses, then the 2000ms settling wait and the
        // 500ms pause.
        if (count == 2) {
            kill(children[0]->pid(), SIGKILL);
            children[0]->waitForExit(10s);
        }
    };
    std::unique_ptr<FakeAgent> agent;
    onLaunch = [&](std::size_t count) {
        if (count == 2) agent = std::make_unique<FakeAgent>(0x11);
    };
    EXPECT_TRUE(startMonitor());
    EXPECT_EQ(launched.size(), 2u);
    EXPECT_EQ(sleeps(), schedule(3));
    ASSERT_NE(agent, nullptr);
    EXPECT_THAT(agent->commands, ElementsAre(std::make_pair(kAgentStarted, 0)));
    // The FakeAgent's reply 0x11 appears in the trace as 17.
    EXPECT_EQ(traceLines().back(), "Sending message returned 1 ires = 17");
}

TEST_F(AgentControl, ARunningAgentIsOnlyToldItWasStarted) {
    FakeAgent agent(0x11);
    EXPECT_TRUE(startMonitor());
    EXPECT_TRUE(launched.empty());
    // The window is already there, so there is no launch; only the settling 2000ms and the closing
    // 500ms remain.
    EXPECT_EQ(sleeps(), schedule(0));
    EXPECT_THAT(agent.commands, ElementsAre(std::make_pair(kAgentStarted, 0)));
}

TEST_F(AgentControl, AMissingAgentFileStartsNothing) {
    fs::remove(programFolder + "Addins/mon_tlm.dll");
    // Without the file nothing is launched, yet the closing pauses still run and Finished is still
    // called.
    EXPECT_TRUE(startMonitor());
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(sleeps(), schedule(0));
    EXPECT_EQ(traceLines().front(), programFolder + "Addins/mon_tlm.dll");
}

TEST_F(AgentControl, WithoutAnAddinsFolderTheAgentLiesInTheProgramFolder) {
    fs::remove_all(programFolder + "Addins");
    std::ofstream(programFolder + "mon_tlm.dll") << "agent";
    EXPECT_TRUE(startMonitor());
    ASSERT_FALSE(launched.empty());
    // With Addins gone, the agent is looked up directly in the program folder.
    EXPECT_EQ(launched[0], programFolder + "mon_tlm.dll");
}

TEST_F(AgentControl, StartMonitorWaitsOnItsTimerAndNotOnTheCaller) {
    bool finished = false;
    control->StartMonitor([&finished] { finished = true; });
    // Back at once: the first start is made and its two seconds run on the timer.
    EXPECT_TRUE(control->Starting());
    EXPECT_FALSE(finished);
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_TRUE(timer().isActive());
    EXPECT_EQ(timer().interval(), 2000ms);

    // The agent shows its window while the caller goes on: the next tick settles.
    FakeAgent agent(0x11);
    // This tick finds the window and does not relaunch; the interval stays 2000ms as the settling
    // wait, and the agent has not yet been told.
    timer().tick();
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(timer().interval(), 2000ms);
    EXPECT_TRUE(agent.commands.empty());
    // Only after the settling wait is kAgentStarted sent; then the timer is re-armed with 500ms.
    timer().tick();  // the settling wait: now the agent is told
    EXPECT_THAT(agent.commands, ElementsAre(std::make_pair(kAgentStarted, 0)));
    EXPECT_EQ(timer().interval(), 500ms);
    EXPECT_FALSE(finished);
    // This last tick calls Finished, clears Starting and leaves the timer stopped.
    timer().tick();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(control->Starting());
    EXPECT_FALSE(timer().isActive());
}

TEST_F(AgentControl, ASecondRequestJoinsTheRunningStart) {
    int finished = 0;
    control->StartMonitor([&finished] { ++finished; });
    control->StartMonitor([&finished] { ++finished; });
    timer().runOut();
    // Both callbacks are kept and each runs once at the end of a single run of 20 launches.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(launched.size(), 20u);  // one run of starts, not two
    EXPECT_EQ(sleeps(), schedule(20));

    // Once it has ended, a new request runs anew.
    timer().starts.clear();
    EXPECT_TRUE(startMonitor());
    // A request after the end starts a whole new run: 20 more launches, 40 in all.
    EXPECT_EQ(launched.size(), 40u);
    EXPECT_EQ(sleeps(), schedule(20));
}

}  // namespace
}  // namespace tw
