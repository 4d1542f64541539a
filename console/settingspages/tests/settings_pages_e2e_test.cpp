// The micro-pause page's save reaches the running agent, which reads the settings
// again (status 1) and runs the cycle the page stored, and the reminder pop-up,
// which follows the stored reminder switches on its next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <QPushButton>
#include <string>

#include "console/settingsdoc/widgets/break_set.h"
#include "console/settingspages/micro_pause_page.h"
#include "console/settingspages/tests/settings_page_fixture.h"
#include "lib/break_monitor_protocol.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/wmsg_window.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WmsgLine;
using testing::WmsgWindow;

// Builds a predicate for waitFor: true only for a recorded line that is the message registered
// under kMsgBreakStatusName carrying this status code.
auto status(std::uint64_t code) {
    return [code](const WmsgLine& line) { return line.is(kMsgBreakStatusName, code); };
}
// Predicate for a recorded line tagged with kCopyDataMicroPauseText whose text equals Wanted
// exactly, so any change in the wording or the minutes fails the wait.
auto microPauseText(std::string wanted) {
    return [wanted](const WmsgLine& line) {
        return line.dwData == kCopyDataMicroPauseText && line.text == wanted;
    };
}

class SettingsPagesWithTheAgent : public testing::SettingsPageTest {};

TEST_F(SettingsPagesWithTheAgent, ASavedMicropauseCycleIsReadByTheRunningAgent) {
    auto page = make<TFrmMPSettings>();
    show(*page, DefaultSettingsText());

    // The window the test reads the agent's messages from, created with the class and caption
    // given here before the agent starts.
    WmsgWindow console({"--class", "TFrmOrvConsole", "--caption", "Tidewell - Personal Edition"});
    testing::XvfbServer display;  // the agent's: it does not run without one
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    PeerProcess agent(std::string(TIDEWELL_STAGE_DIR) + "/Addins/mon_tlm.dll",
                      {"--simulate", "1", "--activity", "active"}, PeerOptions{PeerOutput::None, true});
    // The started status carries the agent's window handle in lParam; the control message is
    // posted to that handle, and the wait below expects the micro-pause text to arrive in reply.
    const auto started = console.waitFor(status(kStatusMonitorStarted));
    ASSERT_TRUE(started.has_value());
    ASSERT_TRUE(platform::PostMessage(static_cast<platform::WindowHandle>(started->lParam),
                                      platform::RegisterWindowMessage(kMsgBreakControlName),
                                      kControlAnnouncePage, console.window()));
    // Five minutes is the default document's micro-pause cycle, shown before anything is saved.
    ASSERT_TRUE(console.waitFor(microPauseText("Next micropause in about 5 minutes.")));

    page->MPMBreakSet1->SetData_Cycle(12);
    // Marks how much the console has recorded so far, so sawOrWaitFor accepts the 12-minute text
    // even if it arrived before the wait begins, but never the earlier 5-minute one.
    const std::size_t since = console.seen().size();
    // AdvGlowButton2 is the page's Save button; a failed save would leave a recorded message box,
    // checked next.
    page->findChild<QPushButton*>("AdvGlowButton2")->click();
    ASSERT_TRUE(shown.empty()) << shown.front().text;
    ASSERT_TRUE(console.waitFor(status(kStatusReloadSettings)));
    EXPECT_TRUE(console.sawOrWaitFor(since, microPauseText("Next micropause in about 12 minutes.")));

    // The agent must end with exit code 0 on SIGTERM, so a crash or hang on shutdown fails the
    // test.
    agent.signal(SIGTERM);
    EXPECT_EQ(agent.wait(), 0);
}

// Pausebell with its trace lines (standard error) read as its output.
PeerProcess startPausebell(unsigned console) {
    // The shell's 2>&1 merges standard error into the stream readLine reads, and exec replaces the
    // shell so the signal reaches the pop-up itself; "$0" takes the pop-up's path, followed by the
    // console handle and 0.
    return PeerProcess(
        "/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1",
                    std::string(TIDEWELL_STAGE_DIR) + "/Addins/Pausebell.dll", std::to_string(console), "0"});
}

// Reads until a line contains Text (true) or the output ends (false); a process that keeps running
// without printing it keeps this waiting.
bool awaitLine(PeerProcess& process, const std::string& text) {
    while (const auto line = process.readLine()) {
        if (line->find(text) != std::string::npos) return true;
    }
    return false;
}

TEST_F(SettingsPagesWithTheAgent, TheReminderFollowsTheSavedSwitchesOnItsNextStart) {
    // Set before the pop-ups below are started, so they inherit it with their environment.
    setenv("TIDEWELL_DEBUG", "1", 1);
    auto page = make<TFrmMPSettings>();
    show(*page, DefaultSettingsText());
    page->ChkVisualRem->setChecked(false);
    page->CmbRemSound->setCurrentIndex(1);  // Normal
    page->findChild<QPushButton*>("AdvGlowButton2")->click();
    ASSERT_TRUE(shown.empty()) << shown.front().text;

    // Sound only: it plays the sound and ends without showing itself.
    WmsgWindow console({"--class", "TestConsole"});
    PeerProcess soundOnly = startPausebell(console.window());
    EXPECT_FALSE(awaitLine(soundOnly, "[REMINDER] Shown"));
    EXPECT_EQ(soundOnly.wait(), 0);

    // Shown again from the stored file, the page must read back the switch saved above before it
    // is turned on again for the second run.
    show(*page, storedDocument());
    EXPECT_FALSE(page->ChkVisualRem->isChecked());
    page->ChkVisualRem->setChecked(true);
    page->findChild<QPushButton*>("AdvGlowButton2")->click();
    PeerProcess shownAgain = startPausebell(console.window());
    EXPECT_TRUE(awaitLine(shownAgain, "[REMINDER] Shown"));
    // A pop-up that shows itself keeps running, so it is ended by signal and its exit code is not
    // checked.
    shownAgain.signal(SIGTERM);
    shownAgain.wait();
}

}  // namespace
}  // namespace tw
