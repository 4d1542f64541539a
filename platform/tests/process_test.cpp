/*
 * Tests startProcess and the child handle it returns, mostly by running CHILD_PROBE in a mode
 * named by its first argument and reading the file it writes in the temp folder once it has
 * exited. The tests check that arguments arrive unchanged, that an ended child is reaped, that a
 * running child is told from an ended one, that missing programs are reported, that a bare name is
 * looked up in PATH, that only the standard descriptors are passed on, that a handed output
 * descriptor is used, and that signals start at their defaults.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/special_folders.h"
#include "testsupport/signal_state.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string outputFile(const char* name) {
    return tempFolder() + "/" + name;
}

TEST(StartProcess, PassesEveryArgumentIntact) {
    const std::string out = outputFile("args");
    // Blanks, padding, an empty string, quotes and shell metacharacters must all arrive as
    // written, so nothing may split or expand them.
    const std::vector<std::string> arguments{"with blanks", "  padded  ", "", "quote's \"double\"",
                                             "$HOME;*|`x`"};
    std::vector<std::string> all{"args", out};
    all.insert(all.end(), arguments.begin(), arguments.end());

    const auto child = startProcess(CHILD_PROBE, all);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->waitForExit(10s), 0);

    // The probe writes each argument followed by a NUL, so an exact match proves every argument's
    // count, order and bytes.
    std::string expected;
    for (const std::string& argument : arguments)
        expected += argument + '\0';
    EXPECT_EQ(readFile(out), expected);
}

TEST(StartProcess, LeavesNoZombieBehind) {
    const auto child = startProcess(CHILD_PROBE, {"exit", "3"});
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->waitForExit(10s), 3);
    EXPECT_FALSE(child->isRunning());
    // Reaped: the process table no longer holds it.
    EXPECT_EQ(kill(child->pid(), 0), -1);
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(child->pid())));
}

TEST(StartProcess, TellsARunningChildFromAnEndedOne) {
    const auto child = startProcess(CHILD_PROBE, {"sleep", "60000"});
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isRunning());
    // A 10 ms wait on a child sleeping 60 s ends with no exit code.
    EXPECT_FALSE(child->waitForExit(10ms).has_value());
    child->terminate();
    // A child ended by a signal reports 128 plus the signal number.
    EXPECT_EQ(child->waitForExit(10s), 128 + SIGTERM);
    EXPECT_FALSE(child->isRunning());
}

TEST(StartProcess, ReportsAMissingProgram) {
    StartError error;
    // The error carries errno ENOENT and a message that names the path.
    EXPECT_EQ(startProcess("/nonexistent/program", {}, &error), nullptr);
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_NE(error.message.find("/nonexistent/program"), std::string::npos);
    EXPECT_EQ(startProcess("no-such-program-anywhere", {}), nullptr);
    EXPECT_EQ(startProcess("", {}), nullptr);
}

TEST(StartProcess, SearchesPathForABareName) {
    const auto child = startProcess("true", {});
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->waitForExit(10s), 0);
}

TEST(StartProcess, PassesOnOnlyTheStandardDescriptors) {
    // The file must stay open until the child has started, so that it could be inherited.
    const int leaked = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(leaked, 3);
    const std::string out = outputFile("fds");
    const auto child = startProcess(CHILD_PROBE, {"fds", out});
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->waitForExit(10s), 0);
    close(leaked);
    // The probe's own output file is the one extra it holds open while listing.
    std::istringstream lines(readFile(out));
    std::vector<int> fds;
    for (std::string line; std::getline(lines, line);)
        fds.push_back(std::stoi(line));
    for (int fd : fds)
        EXPECT_TRUE(fd <= 3) << "descriptor " << fd << " was inherited";
}

TEST(StartProcess, GivesTheProgramTheOutputItIsHanded) {
    const std::string out = outputFile("said");
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(output, 3);
    const auto child = startProcess(CHILD_PROBE, {"say", "hello"}, nullptr, output);
    // Closed right after the start, so the file holds only what the child wrote through its own
    // copy.
    close(output);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->waitForExit(10s), 0);
    EXPECT_EQ(readFile(out), "hello\nhello\n");
}

// The program begins with the signals at their defaults whatever its parent held.
TEST(StartProcess, StartsTheProgramWithTheSignalsAtTheirDefaults) {
    const testing::SignalProbe probe(outputFile("probe"));
    {
        // The probe is started while this process holds the termination signals; an empty result
        // means the child held none of them.
        const testing::HoldTerminationSignals held;
        const auto child = startProcess(probe.path(), {});
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->waitForExit(10s), 0);
    }
    EXPECT_EQ(testing::HeldTerminationSignals(probe.awaitStatus()), "");
}

}  // namespace
}  // namespace tw::platform
