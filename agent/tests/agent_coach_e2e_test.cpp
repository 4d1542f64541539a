// The staged agent and the staged exercise coach on a private Xvfb: the reminder
// style "Show excersies" brings the coach itself at an exercise break, in its
// window or on the whole screen as the exercise-break message behaviour says, and
// the coach goes when the agent ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "lib/break_monitor_protocol.h"
#include "lib/suite_folders.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kStage = TIDEWELL_STAGE_DIR;
constexpr const char* kCoachCaption = "Tidewell - Exercise Coach";

TEST(AgentStartsTheCoach, TheShowExercisesStyleBringsItInItsWindowOrOnTheWholeScreen) {
    testing::XvfbServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    testing::TolerateXErrors();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    testing::XDisplay* x = server.connection();
    const std::string dataPath = SuiteFolder(kDataFolderWord);
    std::filesystem::create_directories(dataPath);

    const struct Case {
        const char* behaviour;  // EBCloseOnCycleEnd, as the advanced page writes it
        bool wholeScreen;
    } cases[] = {{"1", false}, {"0", true}};
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string("EBCloseOnCycleEnd ") + item.behaviour);
        std::ofstream(dataPath + "10207.xml")
            << "<Root><MPEnabled>0</MPEnabled><EBReminderStyle>ShowEx</EBReminderStyle><EBCloseOnCycleEnd>"
            << item.behaviour << "</EBCloseOnCycleEnd></Root>";
        PeerProcess agent(kStage + "/Addins/mon_tlm.dll", {"--simulate", "30", "--activity", "active"},
                          PeerOptions{PeerOutput::None, true});
        platform::WindowHandle agentWindow = 0;
        ASSERT_TRUE(WaitUntil([&] {
            return (agentWindow = platform::FindWindow(kAgentWindowClass, kAgentWindowCaption)) != 0;
        }));
        ASSERT_TRUE(platform::PostMessage(agentWindow, platform::RegisterWindowMessage(kMsgBreakControlName),
                                          kControlForceExerciseBreak, kCycleWarning));

        testing::XWindow coach = 0;
        ASSERT_TRUE(WaitUntil([&] { return (coach = testing::FindWindowNamed(x, kCoachCaption)) != 0; }));
        std::optional<testing::ScreenRect> shown;
        ASSERT_TRUE(WaitUntil([&] { return (shown = testing::ScreenRectOf(x, coach)).has_value(); }));
        EXPECT_EQ(std::pair(shown->width, shown->height) == testing::ScreenSize(x), item.wholeScreen)
            << shown->width << " x " << shown->height;
        EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", std::nullopt), 0u) << "a reminder as well";

        // The agent ends: the coach it started goes with it.
        agent.signal(SIGTERM);
        EXPECT_EQ(agent.wait(), 0);
        EXPECT_TRUE(WaitUntil([] { return platform::FindWindow("TfrmStretchPad", std::nullopt) == 0; }));
    }
}

}  // namespace
}  // namespace tw
