// The staged agent and the staged reminder on a private Xvfb: however the agent
// ends, its reminder does not outlive it nor block the next agent's, and without its
// display it does not run; a reminder typed through stays until the rest; the start
// line tells what is wrong with the settings document; the command line's mistakes
// are told in one line; the start script of `make run` and the agent's own log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "agent/core/agent_log.h"
#include "lib/break_monitor_protocol.h"
#include "lib/suite_folders.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/wmsg_window.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kAgent = std::string(TIDEWELL_STAGE_DIR) + "/Addins/mon_tlm.dll";
const std::string kStartScript = std::string(TIDEWELL_SOURCE_DIR) + "/scripts/start-agent";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

platform::WindowHandle runningAgent() {
    return platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
}

class AgentLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        testing::TolerateXErrors();
        // The reminders the agent starts show on the display, not off the screen.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        fs::create_directories(dataPath());
    }
    static std::string dataPath() { return SuiteFolder(kDataFolderWord); }
    static std::string settingsFile() { return dataPath() + "10207.xml"; }
    // A micropause is due after half a minute of activity, its reminder silent;
    // at thirty times real time the first comes a second after the start.
    static void writeQuickSettings() {
        std::ofstream(settingsFile())
            << "<Root><MPCycleLength>1</MPCycleLength><MPWarningPeriod>30</MPWarningPeriod>"
               "<MPRestDuration>10</MPRestDuration><UseMPSound>0</UseMPSound></Root>";
    }
    static std::unique_ptr<PeerProcess> startAgent(const std::string& activity = "active") {
        return std::make_unique<PeerProcess>(
            kAgent, std::vector<std::string>{"--simulate", "30", "--activity", activity},
            PeerOptions{PeerOutput::None, true});
    }
    // The reminder on the bus other than Except, once it also shows on the screen.
    platform::WindowHandle awaitReminder(platform::WindowHandle except = 0) {
        platform::WindowHandle found = 0;
        const bool shown = WaitUntil([&] {
            found = platform::FindWindow("TStretchPadRemMsg", "Micropause Reminder");
            return found != 0 && found != except && testing::FindWindowNamed(x, "Micropause Reminder") != 0;
        });
        return shown ? found : 0;
    }
    // The first line the agent writes on its standard error.
    static std::string startLine(const std::vector<std::string>& arguments = {}) {
        PeerProcess agent(kAgent, arguments, PeerOptions{PeerOutput::StandardError, false});
        const std::string line = agent.readLine().value_or("");
        agent.signal(SIGTERM);
        agent.wait();
        return line;
    }

    struct ScriptRun {
        int code = -1;
        std::string said;  // what it wrote on the stream read
    };
    // `make run`'s start of the agent, at thirty times real time.
    static ScriptRun runStartScript(PeerOutput read = PeerOutput::StandardOutput) {
        PeerProcess script(kStartScript, {TIDEWELL_STAGE_DIR, "--simulate", "30"}, PeerOptions{read, false});
        ScriptRun run;
        while (const auto line = script.readLine())
            run.said += *line + "\n";
        run.code = script.wait().value_or(-1);
        return run;
    }
    // Ends an agent the test did not start itself, as its tray's Quit does.
    static bool quit(platform::WindowHandle agent) {
        return platform::PostMessage(agent, platform::WM_CLOSE, 0, 0) &&
               WaitUntil([&] { return !platform::IsWindow(agent); });
    }

    testing::XvfbServer server;
    testing::XDisplay* x = server.connection();
};

TEST_F(AgentLifecycle, WithoutADisplayTheAgentSaysSoInOneLineAndEnds) {
    // Far above the numbers the tests' servers take, which Xvfb hands out from the bottom.
    int silent = 4000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(silent)))
        ++silent;
    const std::string silentName = ":" + std::to_string(silent);
    const struct Case {
        const char* name;
        std::optional<std::string> display;
        std::string says;
    } cases[] = {
        {"DISPLAY unset", std::nullopt, "no display is set (DISPLAY is empty)"},
        {"a display nobody serves", silentName, "the display " + silentName + " does not answer"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        if (item.display) {
            setenv("DISPLAY", item.display->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        PeerProcess agent(kAgent, {"--simulate", "30"}, PeerOptions{PeerOutput::StandardError, false});
        const std::string line = "mon_tlm.dll: cannot watch the keyboard and mouse: " + item.says + ".";
        EXPECT_EQ(agent.readLine().value_or(""), line);
        EXPECT_FALSE(agent.readLine()) << "more than one line";
        EXPECT_EQ(agent.wait(), 1);
        EXPECT_EQ(runningAgent(), 0u);
        EXPECT_THAT(fileText(AgentLog::DefaultPath()), HasSubstr(line));
    }
}

// The session ends under a running agent: it does not run on blind, the console
// hears that monitoring stopped and its reminder goes with it.
TEST_F(AgentLifecycle, AnAgentWhoseDisplayGoesEndsAndItsReminderWithIt) {
    writeQuickSettings();
    testing::WmsgWindow console({"--class", "TFrmOrvConsole", "--caption", "Tidewell - Personal Edition"});
    auto agent = startAgent();
    const platform::WindowHandle reminder = awaitReminder();
    ASSERT_NE(reminder, 0u);
    const std::string display = server.display();
    server.end();
    EXPECT_EQ(agent->wait(), 1);
    EXPECT_TRUE(console.waitFor(
        [](const testing::WmsgLine& line) { return line.is(kMsgBreakStatusName, kStatusMonitorStopped); }));
    EXPECT_TRUE(WaitUntil([&] { return !platform::IsWindow(reminder); }, 10s)) << "the reminder stayed";
    EXPECT_THAT(fileText(AgentLog::DefaultPath()),
                HasSubstr("Tapline Monitor ended: its display " + display + " has gone."));
}

// With the default "close the form only once a break has been taken", the reminder
// the person types through stays up across the cycle's ends, one Pausebell all along,
// and goes once the rest is taken.
TEST_F(AgentLifecycle, AReminderTypedThroughStaysAcrossTheCycleEndsUntilTheRest) {
    writeQuickSettings();
    // Reminded at 0:30 of work; the cycle ends at 1:00 and at 2:00; the rest from 2:10.
    const auto started = std::chrono::steady_clock::now();
    auto agent = startAgent("active:130s,idle");
    const platform::WindowHandle reminder = awaitReminder();
    ASSERT_NE(reminder, 0u);
    std::set<platform::WindowHandle> shown{reminder};
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (const auto window = platform::FindWindow("TStretchPadRemMsg", "Micropause Reminder"))
                shown.insert(window);
            return !platform::IsWindow(reminder);
        },
        30s));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 130s / 30) << "it went before the rest";
    EXPECT_EQ(shown, std::set<platform::WindowHandle>{reminder}) << "another reminder took its place";
    agent->signal(SIGTERM);
    EXPECT_EQ(agent->wait(), 0);
}

// `make run` on a machine without a desktop: neither the agent nor the console starts.
TEST_F(AgentLifecycle, TheStartScriptWithoutADisplayStartsNothing) {
    unsetenv("DISPLAY");
    const ScriptRun run = runStartScript(PeerOutput::StandardError);
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.said, HasSubstr("no display is set (DISPLAY is empty). Nothing was started."));
    EXPECT_EQ(runningAgent(), 0u);
    EXPECT_FALSE(fs::exists(AgentLog::DefaultPath())) << "an agent ran";
}

// Two `make run`s while the first agent runs and writes, then a third once it has
// ended: every line of every agent is kept, and there is no hole in the log.
TEST_F(AgentLifecycle, TheStartScriptTwiceKeepsEveryLineOfTheAgentsLog) {
    setenv("TIDEWELL_DEBUG", "1", 1);
    const ScriptRun first = runStartScript();
    ASSERT_EQ(first.code, 0) << first.said;
    EXPECT_THAT(first.said, HasSubstr("Started the activity-monitor agent (process "));
    EXPECT_THAT(first.said, HasSubstr("further output goes to " + AgentLog::DefaultPath() + "."));
    const platform::WindowHandle running = runningAgent();
    ASSERT_NE(running, 0u);

    const ScriptRun second = runStartScript();
    EXPECT_EQ(second.code, 0);
    EXPECT_THAT(second.said,
                HasSubstr("already running; the options \"--simulate 30\" apply only to a new one"));
    // The first agent writes on: the console saved new settings.
    ASSERT_TRUE(platform::PostMessage(platform::HWND_BROADCAST,
                                      platform::RegisterWindowMessage(kMsgSettingsChangedName), 0, 0));
    ASSERT_TRUE(
        WaitUntil([] { return count(fileText(AgentLog::DefaultPath()), "Settings read again") == 1; }));
    ASSERT_TRUE(quit(running));

    const ScriptRun third = runStartScript();
    EXPECT_THAT(third.said, HasSubstr("Started the activity-monitor agent"));
    const std::string log = fileText(AgentLog::DefaultPath());
    EXPECT_EQ(count(log, "Tapline Monitor started"), 2u) << log;
    EXPECT_EQ(count(log, "Tapline Monitor is already running."), 1u) << log;
    EXPECT_EQ(log.find('\0'), std::string::npos) << "a hole in the log";
    // Its standard error is the log as well.
    EXPECT_THAT(log, HasSubstr("[AGENT] Settings changed"));
    EXPECT_TRUE(quit(runningAgent()));
}

// SIGTERM and SIGINT end the agent cleanly and it closes its reminder; after
// SIGKILL the reminder notices its caller has gone and closes itself. Either way
// the next agent's reminder shows.
TEST_F(AgentLifecycle, HoweverTheAgentEndsItsReminderGoesAndTheNextAgentsShows) {
    writeQuickSettings();
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        auto first = startAgent();
        const platform::WindowHandle reminder = awaitReminder();
        ASSERT_NE(reminder, 0u);
        first->signal(signal);
        EXPECT_EQ(first->wait(), signal == SIGKILL ? 128 + SIGKILL : 0);
        EXPECT_TRUE(WaitUntil([&] { return !platform::IsWindow(reminder); }, 10s)) << "the reminder stayed";

        auto second = startAgent();
        const platform::WindowHandle next = awaitReminder(reminder);
        EXPECT_NE(next, 0u) << "the next agent's reminder did not show";
        second->signal(SIGTERM);
        EXPECT_EQ(second->wait(), 0);
        EXPECT_TRUE(WaitUntil([&] { return !platform::IsWindow(next); }, 10s));
    }
}

TEST_F(AgentLifecycle, TheStartLineNamesTheSettingsDocumentAndWhyItCannotBeUsed) {
    const std::string file = settingsFile();
    const struct Case {
        const char* name;
        std::function<void()> make;
        std::string says;
    } cases[] = {
        {"no document", [] {}, "default settings (no " + file + " yet);"},
        {"a good document", [&] { std::ofstream(file) << "<Root><MPCycleLength>7</MPCycleLength></Root>"; },
         "settings from " + file + "; a micropause every 7 minutes"},
        {"cut short", [&] { std::ofstream(file) << "<Root><MPCycleLength>7</MPCycle"; },
         file + " does not parse at byte 24 (Start-end tags mismatch), so the defaults apply;"},
        {"a folder", [&] { fs::create_directory(file); }, file + " is not a file, so the defaults apply;"},
        {"a pipe", [&] { mkfifo(file.c_str(), 0600); }, file + " is not a file, so the defaults apply;"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        fs::remove_all(file);
        item.make();
        const std::string line = startLine();
        EXPECT_THAT(line, ::testing::StartsWith("Tapline Monitor started: "));
        EXPECT_THAT(line, HasSubstr(item.says));
    }
}

TEST_F(AgentLifecycle, ACommandLineMistakeIsOneLineThatPointsToTheHelp) {
    const struct Case {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--suspend", "5", "--resume"}, "--suspend and --resume contradict each other"},
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--suspend"}, "--suspend needs the minutes"},
    };
    for (const Case& item : cases) {
        PeerProcess agent(kAgent, item.arguments, PeerOptions{PeerOutput::StandardError, false});
        const auto line = agent.readLine();
        ASSERT_TRUE(line);
        EXPECT_THAT(*line, MatchesRegex("mon_tlm\\.dll: .*\\. See mon_tlm\\.dll --help\\."));
        EXPECT_THAT(*line, HasSubstr(item.says));
        EXPECT_FALSE(agent.readLine(2s)) << "more than one line";
        EXPECT_EQ(agent.wait(), 2);
    }
}

}  // namespace
}  // namespace tw
