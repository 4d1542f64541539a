// The roads to the coach with the staged programs: Pausebell's Exercises button
// starts the real Stretchpad, which receives the seconds of the break the agent
// reported as taken (a wmsg window stands in for the console; the programs' trace
// lines come through Pausebell's output, which the coach inherits); and the
// spoken-description switch of the document Deskwise writes reaches the coach,
// which installs its voices from the program folder or says why it cannot.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "lib/break_monitor_protocol.h"
#include "lib/break_settings_table.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/test_hooks.h"
#include "platform/message_bus.h"
#include "platform/process.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/wait_until.h"
#include "testsupport/wmsg_window.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::AwaitLine;
using testing::PeerProcess;
using testing::WmsgListener;

constexpr const char* kCoachClass = "TfrmStretchPad";

std::string wmsg(const std::vector<std::string>& arguments) {
    PeerProcess process(WMSG, arguments);
    const auto output = process.readLine(10s);
    process.wait();
    return output.value_or("");
}

class ReminderToCoach : public ::testing::Test {
  protected:
    void SetUp() override {
        addins = GetTempFolder() + "program/Addins/";
        fs::create_directories(addins);
        fs::copy(std::string(TIDEWELL_STAGE_DIR) + "/Addins", addins, fs::copy_options::recursive);
        fs::copy(std::string(TIDEWELL_STAGE_DIR) + "/machine.reg", addins + "../machine.reg");
        setenv("TIDEWELL_DEBUG", "1", 1);
        setenv("TIDEWELL_TEST_HOOKS", "1", 1);
        TQRClientSettings settings;
        settings.Load(false);
        std::ofstream(settings.DataPath + "10207.xml")
            << "<Root><EBCycleLength>30</EBCycleLength><EBRestDuration>2</EBRestDuration><EBWarningPeriod>5</"
               "EBWarningPeriod><UseEBVisual>-1</UseEBVisual><UseEBSound>0</"
               "UseEBSound><EBReminderStyle>NoActor</"
               "EBReminderStyle></Root>";
    }

    void TearDown() override {
        // The coach keeps running after the reminder ends: close it as a user would.
        const platform::WindowHandle coach = platform::FindWindow(kCoachClass, std::nullopt);
        if (coach != 0) wmsg({"post", std::to_string(coach), "WM_CLOSE", "0", "0"});
        for (int i = 0; i < 500 && platform::FindWindow(kCoachClass, std::nullopt) != 0; ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(platform::FindWindow(kCoachClass, std::nullopt), 0u) << "the coach did not close";
    }

    std::string addins;
};

TEST_F(ReminderToCoach, ExercisesStartsTheCoachWithTheSecondsTaken) {
    WmsgListener console({"--class", "TestConsole"});
    PeerProcess pausebell("/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&1", addins + "Pausebell.dll",
                                      std::to_string(console.window), "1"});
    const auto registered = console.process.readLine();
    ASSERT_TRUE(registered);
    const std::string prefix = " wParam=301 lParam=";
    const size_t at = registered->find(prefix);
    ASSERT_NE(at, std::string::npos) << *registered;
    const std::string reminder = registered->substr(at + prefix.size());
    ASSERT_TRUE(AwaitLine(pausebell, "[REMINDER] Shown"));

    wmsg({"post", reminder, kMsgReminderStatusName, "310", "40"});
    ASSERT_TRUE(AwaitLine(pausebell, "[REMINDER] BR Inactive: 40"));
    wmsg({"post", reminder, kTestPressButtonName, "0"});  // Pausebell's Exercises button
    std::string started;
    ASSERT_TRUE(AwaitLine(pausebell, "[STRETCHPAD] ParamStr(1)=", &started));
    EXPECT_THAT(started, ::testing::EndsWith("ParamStr(1)=Standard P(2)=Demo P(3)=1 P(4)=40"));
    EXPECT_NE(platform::FindWindow(kCoachClass, "Tidewell - Exercise Coach"), 0u);
}

// On a fresh home Deskwise writes the default document, whose exercise page shows
// the spoken descriptions on: the coach's first exercise speaks, installing the
// voices from the program folder's cabinet, as no server is named.
TEST_F(ReminderToCoach, OnAFreshHomeTheCoachSpeaksAsTheExercisePageShows) {
    TQRClientSettings settings;
    settings.Load(false);
    fs::remove(settings.DataPath + "10207.xml");
    {
        PeerProcess deskwise(std::string(TIDEWELL_STAGE_DIR) + "/Deskwise", {},
                             testing::PeerOptions{testing::PeerOutput::StandardError});
        ASSERT_TRUE(AwaitLine(deskwise, "[CONSOLE] Monitor page painted"));
        wmsg({"post", std::to_string(platform::FindWindow(kConsoleWindowClass, std::nullopt)), "WM_CLOSE",
              "0", "0"});
        EXPECT_EQ(deskwise.wait(), 0);
    }
    ASSERT_TRUE(fs::exists(settings.DataPath + "10207.xml"));

    PeerProcess coach(addins + "Stretchpad.dll", {"Standard", "Demo", "1"},
                      testing::PeerOptions{testing::PeerOutput::StandardError});
    ASSERT_TRUE(
        AwaitLine(coach, "[STRETCHPAD] Spoken instructions installed from " + addins + "ExSounds.cab"));
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(fs::exists(settings.DataPath + "Sounds/ex" + std::to_string(n) + ".wav")) << n;
    EXPECT_TRUE(fs::exists(addins + "ExSounds.cab"));  // kept for the next user
}

// No copy in the program folder and no server at the address named: the coach says
// so in its install dialog, which stays until it is closed, and leaves no empty
// sounds folder behind.
TEST_F(ReminderToCoach, WithoutAnyWayToItsVoicesTheCoachSaysWhy) {
    fs::remove(addins + "ExSounds.cab");
    TQRClientSettings settings;
    settings.Load(false);
    const std::string port = std::to_string(testing::ClosedLoopbackPort());
    settings.WriteValue(kAdminServerValue, std::string("127.0.0.1"));
    settings.WriteValue(kAdminReportPortValue, port);
    std::ofstream(settings.DataPath + "10207.xml") << BreakSettingsDefaultText();

    PeerProcess coach(addins + "Stretchpad.dll", {"Standard", "Demo", "1"},
                      testing::PeerOptions{testing::PeerOutput::StandardError});
    ASSERT_TRUE(
        AwaitLine(coach,
                  "[STRETCHPAD] The spoken instructions could not be downloaded from the administration "
                  "server 127.0.0.1:" +
                      port + ": no server answers at that address"));
    EXPECT_TRUE(fs::is_directory(settings.DataPath + "Sounds"));  // while the dialog tells
    coach.signal(SIGTERM);
    EXPECT_EQ(coach.wait(), 0);
    EXPECT_FALSE(fs::exists(settings.DataPath + "Sounds"));
}

// Asked to end while it fetches its voices from a server that has stalled, the
// coach gives the download up and ends, as when the agent that started it ends.
TEST_F(ReminderToCoach, ASignalEndsTheCoachWhileItsVoicesAreFetched) {
    fs::remove(addins + "ExSounds.cab");
    testing::SilentLoopbackPort stalled;
    TQRClientSettings settings;
    settings.Load(false);
    settings.WriteValue(kAdminServerValue, std::string("127.0.0.1"));
    settings.WriteValue(kAdminReportPortValue, std::to_string(stalled.port()));
    std::ofstream(settings.DataPath + "10207.xml") << BreakSettingsDefaultText();

    PeerProcess coach(addins + "Stretchpad.dll", {"Standard", "Demo", "1"},
                      testing::PeerOptions{testing::PeerOutput::StandardError});
    ASSERT_TRUE(AwaitLine(coach, "[STRETCHPAD] Shown"));
    // The sounds folder is made for the download when it starts.
    ASSERT_TRUE(testing::WaitUntil([&] { return fs::is_directory(settings.DataPath + "Sounds"); }));
    coach.signal(SIGTERM);
    EXPECT_EQ(coach.wait(), 0);
    EXPECT_FALSE(fs::exists(settings.DataPath + "Sounds"));
}

// The agent relays the coach's output into its log through a pipe, and may end first.
// The coach goes on with its break then: what it writes goes nowhere.
TEST_F(ReminderToCoach, TheCoachOutlivesTheReaderOfItsOutput) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const auto coach =
        platform::startProcess(addins + "Stretchpad.dll", {"Standard", "Demo", "1"}, nullptr, ends[1]);
    close(ends[1]);
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(testing::WaitUntil([] { return platform::FindWindow(kCoachClass, std::nullopt) != 0; }));
    close(ends[0]);
    // Asked to end, it writes its trace lines on the way out, and ends in order.
    coach->terminate();
    EXPECT_EQ(coach->waitForExit(20s), 0);
}

}  // namespace
}  // namespace tw
