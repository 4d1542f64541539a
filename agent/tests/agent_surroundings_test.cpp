// The real agent when its surroundings fail it: the runtime folder removed under
// it, a flood of message names, a damaged or oversized break log, a damaged hive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "agent/core/agent_commands.h"
#include "agent/tests/agent_harness.h"
#include "breaklog/break_log.h"
#include "breaklog/cluster_list.h"
#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/date_time.h"
#include "lib/files.h"
#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/message_bus.h"
#include "platform/runtime_folder.h"
#include "testsupport/remove_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::AgentHarness;
using ::testing::HasSubstr;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

struct ProgramRun {
    int code = -1;
    std::string output;  // its standard output or error, as asked
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      PeerOutput read = PeerOutput::StandardOutput) {
    PeerProcess process(program, arguments, PeerOptions{read, false});
    ProgramRun run;
    while (const auto line = process.readLine(20s))
        run.output += *line + "\n";
    run.code = process.wait().value_or(-1);
    return run;
}

// Whether the agent answers a status query: its loop is serving messages.
bool answers(platform::WindowHandle agent) {
    platform::LResult reply = 0;
    return platform::SendMessageTimeout(agent, WM_AGENTCOMMAND, kAgentStatusQuery, 1,
                                        platform::SMTO_ABORTIFHUNG, kAgentCommandTimeout, &reply) &&
           (reply & kAgentMonitoringBit) != 0;
}

std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

std::size_t logRecordCount(const std::string& path) {
    TClusterList log;
    return log.LoadFromFile(path) ? static_cast<std::size_t>(log.RecordCount()) : 0;
}

TEST(AgentLifecycle, TheRuntimeFolderRemovedSplitsNothing) {
    AgentHarness agent;
    agent.start({"--simulate", "10", "--activity", "idle"});
    testing::RemoveFolder(platform::runtimeFolder());

    // At once, before the agent has noticed: the command waits for it to come back.
    const ProgramRun suspend = runProgram(agent.agentProgram(), {"--suspend", "5"});
    EXPECT_EQ(suspend.code, 0);
    EXPECT_THAT(suspend.output, ::testing::StartsWith("Reminders are suspended until "));

    // A second agent still sees the first and leaves.
    const ProgramRun second = runProgram(agent.agentProgram(), {}, PeerOutput::StandardError);
    EXPECT_EQ(second.code, 0);
    EXPECT_THAT(second.output, HasSubstr("already running"));

    // The one agent is found at its handle and serves commands as before.
    ASSERT_TRUE(WaitUntil(
        [&] { return platform::FindWindow(kAgentWindowClass, kAgentWindowCaption) == agent.agentWindow(); },
        10s));
    const ProgramRun resume = runProgram(agent.agentProgram(), {"--resume"});
    EXPECT_EQ(resume.output, "Reminders are resumed.\n");
    EXPECT_TRUE(answers(agent.agentWindow()));
}

TEST(AgentLifecycle, AFloodOfMessageNamesLeavesNamesForTheOthers) {
    AgentHarness agent;
    agent.start({"--simulate", "10", "--activity", "idle"});
    ASSERT_TRUE(agent.floodWithNames(20000));

    // Another program names a new message and reaches a window by it.
    testing::WmsgListener other({"--class", "Other"});
    PeerProcess poster(WMSG, {"post", std::to_string(other.window), "NamedAfterTheFlood", "1", "2"});
    ASSERT_EQ(poster.wait(), 0);
    const auto line = other.process.readLine();
    ASSERT_TRUE(line);
    EXPECT_THAT(*line, HasSubstr("name=NamedAfterTheFlood"));
    EXPECT_TRUE(answers(agent.agentWindow()));
}

// The current month's log damaged from outside before the agent starts: it is
// moved aside, the start line tells so once, and the breaks go into a new log.
void expectMovedAsideAndLoggingGoesOn(const std::function<void(const std::string&)>& damage,
                                      const std::string& told) {
    AgentHarness agent;
    const std::string data = agent.dataPath();
    ForceDirs(data);
    const std::string log = data + "CurrentMonthBreaks.HLV";
    BreakEvent earlier;
    earlier.When = ComposeDateTime(*TryEncodeDate(2024, 3, 14), *TryEncodeTime(8, 0, 0, 0));
    std::string error;
    ASSERT_TRUE(SaveBreakLog(log, {earlier, earlier}, error)) << error;
    damage(log);
    const auto damagedSize = fs::file_size(log);

    agent.start({"--simulate", "300", "--start-time", "2024-03-14T09:00", "--activity", "active:4m,idle"},
                PeerOptions{PeerOutput::StandardError, false});
    const auto start = agent.process().readLine();
    ASSERT_TRUE(start);
    EXPECT_THAT(*start, HasSubstr("Tapline Monitor started"));
    EXPECT_THAT(*start, HasSubstr("The break log " + log + " could not be used (" + told + ")"));
    EXPECT_THAT(*start, HasSubstr("moved aside as CurrentMonthBreaks-damaged-20240314-09"));
    const auto aside = filesStartingWith(data, "CurrentMonthBreaks-damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(data + aside[0]), damagedSize);

    // The breaks are logged, the loop is not held by the log, and the end writes
    // what it holds: nothing is told a second time.
    ASSERT_TRUE(WaitUntil([&] { return logRecordCount(log) >= 1; }));
    EXPECT_TRUE(answers(agent.agentWindow()));
    agent.process().signal(SIGTERM);
    std::string rest;
    while (const auto line = agent.process().readLine(5s))
        rest += *line + "\n";
    EXPECT_EQ(agent.process().wait(), 0);
    EXPECT_THAT(rest, ::testing::Not(HasSubstr("moved aside")));
    EXPECT_EQ(filesStartingWith(data, "CurrentMonthBreaks-damaged-").size(), 1u);
}

TEST(AgentLifecycle, ALogCutShortIsMovedAsideAndLoggingGoesOn) {
    expectMovedAsideAndLoggingGoesOn(
        [](const std::string& log) { fs::resize_file(log, fs::file_size(log) - 3); }, "Stream read error");
}

TEST(AgentLifecycle, AnOversizedLogIsMovedAsideUnreadAndLoggingGoesOn) {
    expectMovedAsideAndLoggingGoesOn([](const std::string& log) { fs::resize_file(log, 1024 * 1024 * 1024); },
                                     "it holds 1024 MB, more than a table file may (64 MB)");
}

TEST(AgentLifecycle, ASuspensionThatCannotBeStoredNamesTheHiveAndItsLine) {
    AgentHarness agent;
    const std::string hive = platform::hiveFilePath(platform::HiveRoot::CurrentUser);
    fs::create_directories(fs::path(hive).parent_path());
    const std::string damaged = std::string(platform::HiveDocument::kHeader) +
                                "\n[SOFTWARE\\Halvern Systems\\HLVN]\n\"QuoteIndex\"=\"3\n";
    std::ofstream(hive, std::ios::binary) << damaged;

    const ProgramRun suspend =
        runProgram(agent.agentProgram(), {"--suspend", "5"}, PeerOutput::StandardError);
    EXPECT_EQ(suspend.code, 1);
    EXPECT_THAT(suspend.output, HasSubstr("the suspension could not be stored"));
    EXPECT_THAT(suspend.output, HasSubstr("\"" + hive + "\""));
    EXPECT_THAT(suspend.output, HasSubstr("does not parse at line 3"));
    std::ifstream in(hive, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

}  // namespace
}  // namespace tw
