/*
 * Checks how ReminderLauncher orders reminder pop-ups: the first request starts at once, and a
 * later one waits until the child before it has exited, for at most 2 seconds. The fixture gives
 * the launcher manual timers and a start function. That function records each start as one line of
 * program and arguments, and starts a real `sleep 30` child to stand for a pop-up that stays open.
 * A test ends such a child with `end`, then ticks the launcher's timer by hand to show when the
 * waiting request goes out.
 */
#include "console/core/reminder_launcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "console/core/tests/manual_timer.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class ReminderLauncherTest : public ::testing::Test {
  protected:
    // The start function joins program and arguments with single spaces, so "Pausebell.dll" with
    // {"17", "0"} is recorded as "Pausebell.dll 17 0".
    void SetUp() override {
        launcher = std::make_unique<ReminderLauncher>(
            timers.factory(), [this](const std::string& program, const std::vector<std::string>& arguments) {
                std::string line = program;
                for (const std::string& argument : arguments)
                    line += " " + argument;
                started.push_back(line);
                // A pop-up that stays until it is told to go.
                children.push_back(platform::startProcess("sleep", {"30"}));
                // The launcher gets the shared child it must watch, while the fixture keeps its
                // own reference for `end` and TearDown.
                return children.back();
            });
    }
    // Kills every child a test started, so no `sleep` outlives the test.
    void TearDown() override {
        for (const auto& child : children)
            end(*child);
    }
    // Waits up to 10 s after SIGKILL, so the child has really exited before the test goes on and
    // ticks the timer.
    static void end(const platform::ChildProcess& child) {
        kill(child.pid(), SIGKILL);
        child.waitForExit(10s);
    }

    testing::ManualTimers timers;
    std::unique_ptr<ReminderLauncher> launcher;
    std::vector<std::string> started;
    std::vector<std::shared_ptr<platform::ChildProcess>> children;
};

TEST_F(ReminderLauncherTest, TheFirstReminderStartsAtOnce) {
    launcher->Start("Pausebell.dll", {"17", "0"});
    EXPECT_THAT(started, ElementsAre("Pausebell.dll 17 0"));
    EXPECT_FALSE(launcher->Waiting());
}

TEST_F(ReminderLauncherTest, TheNextWaitsUntilTheOneBeforeHasEnded) {
    launcher->Start("Pausebell.dll", {"17", "0"});
    launcher->Start("Pausebell.dll", {"17", "1"});
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(launcher->Waiting());
    // The waiting request is polled every 20 ms; ticks while the first child still runs change
    // nothing.
    EXPECT_EQ(timers.last().interval(), 20ms);
    timers.last().tick();
    timers.last().tick();
    EXPECT_EQ(started.size(), 1u);

    // Once the first child has ended, the very next tick starts the waiting request.
    end(*children[0]);
    timers.last().tick();
    EXPECT_THAT(started, ElementsAre("Pausebell.dll 17 0", "Pausebell.dll 17 1"));
    EXPECT_FALSE(launcher->Waiting());
}

TEST_F(ReminderLauncherTest, AOneThatDoesNotEndIsWaitedForTwoSecondsAtMost) {
    launcher->Start("Pausebell.dll", {"17", "0"});
    launcher->Start("Pausebell.dll", {"17", "1"});
    // Ticks 1 to 99 cover 1980 ms, still short of the 2 s limit, so nothing new starts.
    for (int tick = 1; tick < 100; ++tick)
        timers.last().tick();
    EXPECT_EQ(started.size(), 1u);
    timers.last().tick();  // 100 ticks of 20 ms
    EXPECT_EQ(started.size(), 2u);
    EXPECT_FALSE(launcher->Waiting());
}

TEST_F(ReminderLauncherTest, TheLastRequestWhileWaitingIsTheOneStarted) {
    launcher->Start("Pausebell.dll", {"17", "0"});
    launcher->Start("Pausebell.dll", {"17", "1"});
    // A third request while waiting takes the place of the second, so "17 1" is never started.
    launcher->Start("Pausebell.dll", {"17", "0"});
    end(*children[0]);
    timers.last().runOut();
    EXPECT_THAT(started, ElementsAre("Pausebell.dll 17 0", "Pausebell.dll 17 0"));
}

}  // namespace
}  // namespace tw
