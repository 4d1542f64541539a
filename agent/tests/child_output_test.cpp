// Where the output of the programs the agent starts goes: the pop-ups' into the
// agent's standard error (its log), line by line, stamped and labelled; the rest's
// nowhere.
#include "agent/core/child_output.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "agent/tests/agent_harness.h"
#include "lib/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::FileLines;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using testing::WaitUntil;

// The agent's standard error, a file for the length of a test.
class ChildOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::fflush(stderr);
        ownError_ = dup(STDERR_FILENO);
        const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    void TearDown() override {
        dup2(ownError_, STDERR_FILENO);
        close(ownError_);
    }

    // A shell script under the pop-up's name; Marker, once it exists, says it got that far.
    std::string popup(const std::string& body) const {
        const std::string path = GetTempFolder() + "Pausebell.dll";
        std::ofstream(path) << "#!/bin/sh\nmarker='" << marker << "'\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // The line the relay writes for the program's Text.
    static std::string relayed(pid_t pid, const std::string& text) {
        return "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}.[0-9]{2}.[0-9]{2} \\[" + std::to_string(pid) +
               "\\] Pausebell\\.dll: " + text;
    }

    const std::string said = GetTempFolder() + "agent-stderr";
    const std::string marker = GetTempFolder() + "marker";

  private:
    int ownError_ = -1;
};

TEST_F(ChildOutputTest, EachLineOfAPopUpIsStampedAndLabelledWithItsName) {
    OutputRelay relay;
    const auto child = relay.start(popup("echo one\necho two >&2\nprintf 'no line end'\n"), {}, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FileLines(said).size() == 3; }));
    EXPECT_THAT(FileLines(said), ElementsAre(MatchesRegex(relayed(child->pid(), "one")),
                                             MatchesRegex(relayed(child->pid(), "two")),
                                             MatchesRegex(relayed(child->pid(), "no line end"))));
}

TEST_F(ChildOutputTest, ALineLongerThanTheLongestIsCut) {
    OutputRelay relay;
    const std::size_t longest = OutputRelay::kLongestLine;
    const auto child = relay.start(
        popup("printf '%*s\\n' " + std::to_string(longest + 10) + " end | tr ' ' x\n"), {}, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FileLines(said).size() == 2; }));
    EXPECT_THAT(FileLines(said),
                ElementsAre(MatchesRegex(relayed(child->pid(), "x{" + std::to_string(longest) + "}")),
                            MatchesRegex(relayed(child->pid(), "x{7}end"))));
}

// The agent ends while a pop-up still runs: what it wrote is in the log first.
TEST_F(ChildOutputTest, StoppingWritesWhatThePopUpsWroteSoFar) {
    OutputRelay relay;
    const auto child =
        relay.start(popup("echo whole\nprintf half\n: > \"$marker\"\nexec sleep 30\n"), {}, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(marker); }));
    relay.stop();
    EXPECT_THAT(FileLines(said), ElementsAre(MatchesRegex(relayed(child->pid(), "whole")),
                                             MatchesRegex(relayed(child->pid(), "half"))));
    child->terminate();
}

TEST_F(ChildOutputTest, AProgramStartedWithoutOutputWritesNowhere) {
    const auto child = StartWithoutOutput(popup("echo out\necho error >&2\n: > \"$marker\"\n"), {}, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->waitForExit(20s), 0);
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_THAT(FileLines(said), IsEmpty());
}

}  // namespace
}  // namespace tw
