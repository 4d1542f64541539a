// The staged Deskwise as a person starts it (offscreen): one runs per user, and it
// closes when another program asks it to.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kDeskwise = std::string(TIDEWELL_STAGE_DIR) + "/Deskwise";

// Reads Deskwise's trace lines until one holds Text.
bool awaitLine(PeerProcess& process, const std::string& text) {
    while (const auto line = process.readLine()) {
        if (line->find(text) != std::string::npos) return true;
    }
    return false;
}

class DeskwiseProgram : public ::testing::Test {
  protected:
    void SetUp() override { setenv("TIDEWELL_DEBUG", "1", 1); }
};

TEST_F(DeskwiseProgram, ASecondStartEndsAtOnceAndLeavesTheFirstAlone) {
    PeerProcess first(kDeskwise, {}, PeerOptions{PeerOutput::StandardError});
    ASSERT_TRUE(awaitLine(first, "[CONSOLE] Monitor page painted"));
    const platform::WindowHandle window =
        platform::FindWindow(kConsoleWindowClass, "Tidewell - Personal Edition");
    ASSERT_NE(window, 0u);

    PeerProcess second(kDeskwise, {"-d"}, PeerOptions{PeerOutput::StandardError});
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(second.readLine(1s), std::nullopt);  // it said nothing
    EXPECT_EQ(platform::FindWindow(kConsoleWindowClass, std::nullopt), window);
    EXPECT_TRUE(platform::SendMessageTimeout(window, platform::WM_USER + 1, 0, 0, platform::SMTO_BLOCK, 5s));

    // The first start wrote the settings document.
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_TRUE(std::filesystem::exists(AddTrailingBackslash(settings.DataPath) + "10207.xml"));

    ASSERT_TRUE(platform::PostMessage(window, platform::WM_CLOSE, 0, 0));
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(platform::FindWindow(kConsoleWindowClass, std::nullopt), 0u);

    // Once it has ended, it starts again.
    PeerProcess again(kDeskwise, {}, PeerOptions{PeerOutput::StandardError});
    ASSERT_TRUE(awaitLine(again, "[CONSOLE] Monitor page painted"));
    ASSERT_TRUE(WaitUntil([] { return platform::FindWindow(kConsoleWindowClass, std::nullopt) != 0; }));
    platform::PostMessage(platform::FindWindow(kConsoleWindowClass, std::nullopt), platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(again.wait(), 0);
}

}  // namespace
}  // namespace tw
