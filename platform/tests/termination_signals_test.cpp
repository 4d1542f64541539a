// SIGINT and SIGTERM caught into a descriptor: they reach it however they are sent,
// and what the process starts, as a library would, begins with them at their defaults.
#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <thread>

#include "platform/special_folders.h"
#include "testsupport/signal_state.h"

namespace tw::platform {
namespace {

// The signal the descriptor gives once it is readable; nothing after ten seconds.
std::optional<int> awaitSignal(int fd) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) return std::nullopt;
    return takeTerminationSignal(fd);
}

// A thread that waits until it is let go.
class WaitingThread {
  public:
    WaitingThread() : thread_([going = go_.get_future()] { going.wait(); }) {}
    ~WaitingThread() {
        go_.set_value();
        thread_.join();
    }
    pthread_t handle() { return thread_.native_handle(); }

  private:
    std::promise<void> go_;
    std::thread thread_;
};

TEST(TerminationSignals, ReachTheDescriptorHoweverTheyAreSent) {
    const int fd = catchTerminationSignals();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(catchTerminationSignals(), fd);
    const struct {
        const char* name;
        std::function<void(WaitingThread&)> send;
        int signal;
    } cases[] = {
        {"SIGTERM to the process", [](WaitingThread&) { kill(getpid(), SIGTERM); }, SIGTERM},
        {"SIGINT to the process", [](WaitingThread&) { kill(getpid(), SIGINT); }, SIGINT},
        {"SIGTERM to a thread other than the main one",
         [](WaitingThread& other) { pthread_kill(other.handle(), SIGTERM); }, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingThread other;
        c.send(other);
        EXPECT_EQ(awaitSignal(fd), c.signal);
        EXPECT_EQ(takeTerminationSignal(fd), std::nullopt) << "taken twice";
    }
}

TEST(TerminationSignals, SeveralWaitingAreTakenAsOne) {
    const int fd = catchTerminationSignals();
    kill(getpid(), SIGINT);
    kill(getpid(), SIGTERM);
    EXPECT_EQ(awaitSignal(fd), SIGINT);
    EXPECT_EQ(takeTerminationSignal(fd), std::nullopt);
}

TEST(TerminationSignals, ProgramsStartedFromAnyThreadBeginWithThemAtTheirDefaults) {
    catchTerminationSignals();
    const testing::SignalProbe probe(tempFolder() + "/probe");
    EXPECT_EQ(testing::HeldTerminationSignals(probe.statusWhenForked()), "") << "from the main thread";
    std::string fromThread;
    std::thread([&] { fromThread = probe.statusWhenForked(); }).join();
    EXPECT_EQ(testing::HeldTerminationSignals(fromThread), "") << "from a thread started later";
}

// A child forked by a library that is signalled before it has started its program
// ends as it would by default, and the parent's loop hears nothing of it.
TEST(TerminationSignals, AForkedChildEndsAsByDefault) {
    const int fd = catchTerminationSignals();
    const pid_t child = fork();
    if (child == 0) {
        raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_EQ(takeTerminationSignal(fd), std::nullopt);
}

// A program its parent started with the signals blocked or ignored catches them all
// the same. In a process of its own: the catching is done once a process.
TEST(TerminationSignalsDeathTest, AreCaughtThoughTheProgramStartedWithThemHeld) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const testing::HoldTerminationSignals held;
            const int fd = catchTerminationSignals();
            kill(getpid(), SIGTERM);
            const bool term = awaitSignal(fd) == SIGTERM;
            kill(getpid(), SIGINT);
            const bool interrupt = awaitSignal(fd) == SIGINT;
            std::exit(term && interrupt ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tw::platform
