/*
 * Checks debugOut. With a sink installed, each call reaches it as one whole line from any thread.
 * With the sink cleared, output goes to stderr only when TIDEWELL_DEBUG is set.
 */
#include "platform/debug_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tw::platform {
namespace {

TEST(DebugSink, DeliversWholeLinesFromEveryThread) {
    std::vector<std::string> lines;
    setDebugSink([&](std::string_view line) { lines.emplace_back(line); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                debugOut("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The sink is cleared before counting, so the lambda that refers to the local vector is not
    // called after this test.
    setDebugSink({});
    ASSERT_EQ(lines.size(), 400u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("thread ", 0), 0u);
}

TEST(DebugSink, GoesToStderrOnlyWhenAskedFor) {
    unsetenv("TIDEWELL_DEBUG");
    ::testing::internal::CaptureStderr();
    debugOut("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    setenv("TIDEWELL_DEBUG", "1", 1);
    ::testing::internal::CaptureStderr();
    debugOut("loud");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "loud\n");
}

}  // namespace
}  // namespace tw::platform
