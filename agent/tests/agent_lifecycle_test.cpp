// The staged agent and the staged reminder on a private Xvfb: however the agent
// ends, its reminder does not outlive it nor block the next agent's; the start line
// tells what is wrong with the settings document; the command line's mistakes are
// told in one line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lib/suite_folders.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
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
    static std::unique_ptr<PeerProcess> startAgent() {
        return std::make_unique<PeerProcess>(
            kAgent, std::vector<std::string>{"--simulate", "30", "--activity", "active"},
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

    testing::XvfbServer server;
    testing::XDisplay* x = server.connection();
};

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
