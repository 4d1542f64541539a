// The agent's own log: appended to by every agent that starts, kept below its limit
// with one older file, and written only where it is the user's own file.
#include "agent/core/agent_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "agent/tests/agent_harness.h"
#include "lib/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::FileLines;
using ::testing::MatchesRegex;

// Lines of 50 characters after a prefix of about 30: two fit below the limit.
constexpr std::uintmax_t kLimit = 150;
std::string line(char letter) {
    return std::string(50, letter);
}

class AgentLogTest : public ::testing::Test {
  protected:
    const std::string path = GetTempFolder() + "agent.log";
    const std::string older = path + ".1";
};

TEST_F(AgentLogTest, TheLinesOfSeveralAgentsAreAppendedWholeToWhatWasThere) {
    std::ofstream(path) << "an earlier line\n";
    AgentLog one(path);
    AgentLog other(path);
    ASSERT_EQ(one.problem(), "");
    one.write("first");
    other.write("second");
    one.write("third");
    const auto lines = FileLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "an earlier line");
    const std::string stamp =
        "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}.[0-9]{2}.[0-9]{2} \\[" + std::to_string(getpid()) + "\\] ";
    EXPECT_THAT(lines[1], MatchesRegex(stamp + "first"));
    EXPECT_THAT(lines[2], MatchesRegex(stamp + "second"));
    EXPECT_THAT(lines[3], MatchesRegex(stamp + "third"));
}

TEST_F(AgentLogTest, PastItsLimitTheLogBecomesTheOlderFileAndANewOneBegins) {
    AgentLog log(path, kLimit);
    for (const char letter : {'a', 'b', 'c'})
        log.write(line(letter));
    EXPECT_EQ(FileLines(older).size(), 2u);
    ASSERT_EQ(FileLines(path).size(), 1u);
    EXPECT_THAT(FileLines(path)[0], EndsWith(line('c')));
    // One older file only: the next roll replaces it.
    for (const char letter : {'d', 'e'})
        log.write(line(letter));
    ASSERT_EQ(FileLines(older).size(), 2u);
    EXPECT_THAT(FileLines(older)[0], EndsWith(line('c')));
    EXPECT_THAT(FileLines(path).size(), 1u);
    EXPECT_FALSE(fs::exists(path + ".2"));

    // What others write into it (the pop-ups' output) counts as well.
    std::ofstream(path, std::ios::app) << std::string(kLimit, 'x') << "\n";
    log.keepBounded();
    EXPECT_THAT(FileLines(older).back(), std::string(kLimit, 'x'));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(AgentLogTest, AnAgentWhoseLogAnotherMovedAsideWritesToTheNewOne) {
    AgentLog running(path, kLimit);
    AgentLog second(path, kLimit);
    running.write(line('a'));
    running.write(line('b'));
    second.write(line('c'));  // moves the full log aside
    running.write(line('d'));
    ASSERT_EQ(FileLines(older).size(), 2u);
    const auto lines = FileLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], EndsWith(line('c')));
    EXPECT_THAT(lines[1], EndsWith(line('d')));
}

TEST_F(AgentLogTest, OnlyAFileOfTheUsersOwnIsWritten) {
    const std::string elsewhere = GetTempFolder() + "elsewhere";
    std::ofstream(elsewhere) << "kept\n";
    const struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a link", [&] { fs::create_symlink(elsewhere, path); }},
        {"a folder", [&] { fs::create_directory(path); }},
        {"a pipe nobody reads", [&] { mkfifo(path.c_str(), 0600); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        fs::remove_all(path);
        item.make();
        AgentLog log(path);
        EXPECT_THAT(log.problem(), ::testing::StartsWith(path + " cannot be written: "));
        log.write("a line");
        EXPECT_FALSE(log.takeOutput());
    }
    EXPECT_THAT(FileLines(elsewhere), ElementsAre("kept"));
}

}  // namespace
}  // namespace tw
