// The services' listing is read from systemctl, which must begin with the signals
// at their defaults whatever the thread that starts it holds, so that it can be ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "lib/files.h"
#include "reporter/hardware/system_queries.h"
#include "testsupport/signal_state.h"

namespace tw::hardware {
namespace {

TEST(SystemdServices, SystemctlStartsWithTheSignalsAtTheirDefaults) {
    const std::string folder = GetTempFolder() + "stand-in-bin";
    const testing::SignalProbe systemctl(folder + "/systemctl");
    setenv("PATH", (folder + ":" + std::getenv("PATH")).c_str(), 1);
    std::string problem;
    {
        const testing::HoldTerminationSignals held;
        EXPECT_TRUE(QuerySystemdServices(&problem)) << problem;
    }
    const std::string status = systemctl.awaitStatus();
    ASSERT_FALSE(status.empty()) << "systemctl was not started";
    EXPECT_EQ(testing::HeldTerminationSignals(status), "");
}

}  // namespace
}  // namespace tw::hardware
