// The staged coach's window on the desktop: on a private Xvfb with a private
// session bus it holds the desktop's screen saver (a stand-in service) and the X
// server's own off while it exists and lets both go however it closes; only its
// whole-screen modes stay above other windows; ended by a signal, an enforced break
// does not start again; and a dense screen makes the window taller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "lib/files.h"
#include "lib/test_hooks.h"
#include "platform/message_bus.h"
#include "popups/stretchpad/test_hooks.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/x11_test_support.h"

// Last: the X headers' macros (None, Bool) would upset the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tw {
namespace {

using namespace std::chrono_literals;
using testing::AwaitLine;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kCoach = std::string(TIDEWELL_STAGE_DIR) + "/Addins/Stretchpad.dll";
constexpr const char* kCoachClass = "TfrmStretchPad";
constexpr const char* kCaption = "Tidewell - Exercise Coach";

std::unique_ptr<PeerProcess> startCoach(const std::vector<std::string>& arguments) {
    return std::make_unique<PeerProcess>(kCoach, arguments, PeerOptions{PeerOutput::StandardError});
}

class CoachOnTheDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        testing::TolerateXErrors();
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("TIDEWELL_DEBUG", "1", 1);
        setenv("TIDEWELL_TEST_HOOKS", "1", 1);
        bus = std::make_unique<PeerProcess>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--print-address=1",
                                     "--address=unix:path=" + GetTempFolder() + "session-bus"},
            PeerOptions{PeerOutput::StandardOutput, true});
        const auto address = bus->readLine();
        ASSERT_TRUE(address && address->starts_with("unix:")) << address.value_or("(no address)");
        setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
        screenSaver = std::make_unique<PeerProcess>(SCREENSAVER_STANDIN, std::vector<std::string>{});
        ASSERT_EQ(screenSaver->readLine(), "ready");
    }

    // The coach in Mode, once its window shows on the display.
    std::unique_ptr<PeerProcess> openCoach(const std::string& mode, testing::XWindow* window = nullptr) {
        auto coach = startCoach({"NoActor", mode, "1"});
        EXPECT_TRUE(AwaitLine(*coach, "[STRETCHPAD] Shown"));
        testing::XWindow shown = 0;
        EXPECT_TRUE(WaitUntil([&] { return (shown = testing::FindWindowNamed(x, kCaption)) != 0; }));
        if (window != nullptr) *window = shown;
        return coach;
    }

    // The cookie of the inhibition the stand-in has just granted.
    std::string awaitInhibition() {
        const auto line = screenSaver->readLine();
        std::smatch parts;
        const std::string text = line.value_or("");
        EXPECT_TRUE(std::regex_match(text, parts, std::regex("Inhibit Stretchpad\\|(.+) ([0-9]+)"))) << text;
        if (parts.size() < 3) return {};
        EXPECT_THAT(parts[1].str(), HasSubstr("exercise break"));
        return parts[2];
    }

    static void press(platform::WParam what) {
        const platform::WindowHandle window = platform::FindWindow(kCoachClass, kCaption);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(
            platform::PostMessage(window, platform::RegisterWindowMessage(kTestPressButtonName), what, 0));
    }

    testing::XvfbServer server;
    testing::XDisplay* x = server.connection();
    std::unique_ptr<PeerProcess> bus;
    std::unique_ptr<PeerProcess> screenSaver;
};

TEST_F(CoachOnTheDesktop, ItHoldsTheDesktopsScreenSaverOffUntilItCloses) {
    const struct Case {
        const char* name;
        std::function<void(PeerProcess&, testing::XWindow)> close;
    } cases[] = {
        {"Close", [](PeerProcess&, testing::XWindow) { press(kTestPressCloseButton); }},
        {"Exit", [](PeerProcess&, testing::XWindow) { press(kTestPickExit); }},
        {"the window manager",
         [this](PeerProcess&, testing::XWindow window) { testing::CloseAsTheWindowManagerDoes(x, window); }},
        {"SIGTERM", [](PeerProcess& coach, testing::XWindow) { coach.signal(SIGTERM); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        testing::XWindow window = 0;
        auto coach = openCoach("Demo", &window);
        const std::string cookie = awaitInhibition();
        item.close(*coach, window);
        EXPECT_EQ(coach->wait(), 0);
        EXPECT_EQ(screenSaver->readLine(), "UnInhibit " + cookie);
    }
}

// Idle past the X server's saver time: the saver stays off while the window
// exists, and comes once it has gone.
TEST_F(CoachOnTheDesktop, TheXServersSaverWaitsUntilTheWindowHasGone) {
    const auto saverState = [this] {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(x, DefaultRootWindow(x), info);
        const int state = info->state;
        const unsigned long idle = info->idle;
        XFree(info);
        return std::pair{state, idle};
    };
    XSetScreenSaver(x, 1, 0, DontPreferBlanking, AllowExposures);
    auto coach = openCoach("Demo");
    XResetScreenSaver(x);
    XSync(x, False);
    ASSERT_TRUE(WaitUntil([&] { return saverState().second > 1500; }));
    EXPECT_EQ(saverState().first, ScreenSaverOff);

    coach->signal(SIGTERM);
    EXPECT_EQ(coach->wait(), 0);
    EXPECT_TRUE(WaitUntil([&] { return saverState().first == ScreenSaverOn; }, 10s));
}

// Only the whole-screen modes cover other windows; every mode shows on every
// workspace. Ended by a signal, none starts again, the enforced one included.
TEST_F(CoachOnTheDesktop, OnlyTheWholeScreenModesStayAboveOtherWindows) {
    for (const std::string mode : {"Demo", "normal", "maximised", "enforced"}) {
        SCOPED_TRACE(mode);
        testing::XWindow window = 0;
        auto coach = openCoach(mode, &window);
        const std::vector<std::string> states = testing::AtomsOf(x, window, "_NET_WM_STATE");
        EXPECT_THAT(states, Contains("_NET_WM_STATE_STICKY"));
        if (mode == "maximised" || mode == "enforced")
            EXPECT_THAT(states, Contains("_NET_WM_STATE_ABOVE"));
        else
            EXPECT_THAT(states, Not(Contains("_NET_WM_STATE_ABOVE")));
        EXPECT_EQ(testing::CardinalOf(x, window, "_NET_WM_DESKTOP"), 0xFFFFFFFFul);
        coach->signal(SIGTERM);
        EXPECT_EQ(coach->wait(), 0);
        // A copy started again would write on the same standard error, keeping it open.
        while (const auto line = coach->readLine(10s))
            EXPECT_THAT(*line, Not(HasSubstr("ParamStr(1)="))) << "the break started again";
    }
}

// A screen of more than 96 dots per inch: the window is 10 pixels taller, as wide.
TEST(CoachOnADenseScreen, TheWindowIsTenPixelsTaller) {
    setenv("TIDEWELL_DEBUG", "1", 1);
    const auto shownSize = [](int dotsPerInch) {
        const std::string config = GetTempFolder() + "screen-" + std::to_string(dotsPerInch) + ".json";
        std::ofstream(config)
            << R"({"screens": [{"name": "S", "x": 0, "y": 0, "width": 1280, "height": 1024, )"
            << R"("logicalDpi": )" << dotsPerInch << "}]}";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
        auto coach = startCoach({"Standard", "Demo", "1"});
        std::string line;
        EXPECT_TRUE(AwaitLine(*coach, "[STRETCHPAD] Shown, ", &line));
        coach->signal(SIGTERM);
        EXPECT_EQ(coach->wait(), 0);
        return line.substr(line.find("Shown, ") + 7);
    };
    const std::string designed = shownSize(96);
    const int width = std::stoi(designed);
    const int height = std::stoi(designed.substr(designed.find(" x ") + 3));
    EXPECT_EQ(shownSize(97), std::to_string(width) + " x " + std::to_string(height + 10));
    EXPECT_EQ(shownSize(144), std::to_string(width) + " x " + std::to_string(height + 10));
}

}  // namespace
}  // namespace tw
