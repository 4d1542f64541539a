// A write into a pipe nobody reads any more fails instead of ending the process, and
// what the process starts, as a library would, gets SIGPIPE's default back.
#include "platform/broken_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "platform/special_folders.h"
#include "testsupport/signal_state.h"

namespace tw::platform {
namespace {

// Whether SIGPIPE's bit is set in a mask line ("SigIgn:", "SigCgt:") of a status text.
bool pipeSignalIn(const std::string& status, const std::string& field) {
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(field.size() + 1), nullptr, 16);
        return (mask >> (SIGPIPE - 1)) & 1U;
    }
    ADD_FAILURE() << "no " << field << " in the status";
    return false;
}

TEST(BrokenPipes, AWriteWithoutAReaderFailsAndTheProgramGoesOn) {
    outliveBrokenPipes();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    errno = 0;
    EXPECT_EQ(write(ends[1], "line\n", 5), -1);
    EXPECT_EQ(errno, EPIPE);
    close(ends[1]);
}

TEST(BrokenPipes, AProgramStartedAfterwardsHasTheSignalsDefault) {
    outliveBrokenPipes();
    const testing::SignalProbe probe(tempFolder() + "/probe");
    const std::string started = probe.statusWhenForked();
    ASSERT_FALSE(started.empty());
    EXPECT_FALSE(pipeSignalIn(started, "SigIgn"));
    EXPECT_FALSE(pipeSignalIn(started, "SigCgt"));
}

}  // namespace
}  // namespace tw::platform
