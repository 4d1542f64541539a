// Where the console opens, on a private Xvfb with a real window manager: the place
// it was closed at survives the sessions, and a place off the screen, or a screen
// smaller than the console, still opens it with its title bar on the screen.
#include <gtest/gtest.h>

#include <string>

#include "lib/client_settings.h"
#include "lib/registry.h"
#include "testsupport/desktop_session.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using testing::ScreenRect;

const std::string kDeskwise = std::string(TIDEWELL_STAGE_DIR) + "/Deskwise";
constexpr const char* kTitle = "Tidewell - Personal Edition";

TVettRegEdit consolePlace() {
    TVettRegEdit registry;
    registry.SetKey("Software\\Vett\\Forms\\Tidewell\\FrmOrvConsole");
    return registry;
}

void storePlace(int top, int left) {
    consolePlace().WriteValue("Top", top);
    consolePlace().WriteValue("Left", left);
}

int stored(const char* name) {
    return VarToInt(consolePlace().ReadValue(name, -12345)).value_or(-12345);
}

class ConsoleUnderAWindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("QT_QPA_PLATFORM");  // the real display, not offscreen
        // The set-up wizard has run; it would otherwise open first.
        TQRClientSettings settings;
        settings.Load(false);
        settings.WriteValue(kRozeZorDoneValue, true);
    }

    // A desktop of the given screen, managed by openbox.
    struct Desktop {
        explicit Desktop(const std::string& screen) : server(screen) {}
        testing::XvfbServer server;
        testing::WindowManager manager;
    };

    static testing::FramedSession session(const Desktop& desktop,
                                          const std::function<bool(const ScreenRect&)>& settled) {
        return testing::OpenAndCloseOnTheDesktop(desktop.server.connection(), kDeskwise, kTitle, settled);
    }
};

TEST_F(ConsoleUnderAWindowManager, APlaceSurvivesFiveSessionsUnchanged) {
    const Desktop desktop("1280x1024x24");
    ASSERT_TRUE(desktop.server.running()) << "Xvfb did not start";
    ASSERT_TRUE(desktop.manager.running()) << "openbox did not start";
    storePlace(100, 200);
    for (int round = 1; round <= 5; ++round) {
        const testing::FramedSession opened =
            session(desktop, [](const ScreenRect& frame) { return frame.x == 200 && frame.y == 100; });
        ASSERT_TRUE(opened.frame) << "session " << round << ": no window";
        EXPECT_EQ(opened.frame->x, 200) << "session " << round;
        EXPECT_EQ(opened.frame->y, 100) << "session " << round;
        EXPECT_EQ(opened.exitCode, 0);
        EXPECT_EQ(stored("Top"), 100) << "session " << round;
        EXPECT_EQ(stored("Left"), 200) << "session " << round;
    }
}

TEST_F(ConsoleUnderAWindowManager, APlaceOffTheScreenOpensWithTheWholeFrameOnIt) {
    const Desktop desktop("1280x1024x24");
    ASSERT_TRUE(desktop.server.running()) << "Xvfb did not start";
    ASSERT_TRUE(desktop.manager.running()) << "openbox did not start";
    const auto [screenWidth, screenHeight] = testing::ScreenSize(desktop.server.connection());
    struct Case {
        const char* what;
        int top, left;
    };
    const Case cases[] = {
        {"above the screen (the title bar's height above its top)", -20, 300},
        {"left of the screen", 100, -30},
        {"above and left, far", -5000, -5000},
        {"past the bottom right corner", 2000, 3000},
    };
    for (const Case& c : cases) {
        storePlace(c.top, c.left);
        const auto onTheScreen = [&](const ScreenRect& frame) {
            return frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= screenWidth &&
                   frame.y + frame.height <= screenHeight;
        };
        const testing::FramedSession opened = session(desktop, onTheScreen);
        ASSERT_TRUE(opened.frame) << c.what << ": no window";
        EXPECT_TRUE(onTheScreen(*opened.frame))
            << c.what << ": frame at " << opened.frame->x << "," << opened.frame->y << " "
            << opened.frame->width << "x" << opened.frame->height;
        EXPECT_EQ(opened.exitCode, 0);
        // Closed where it was shown, so the next session opens there too.
        EXPECT_EQ(stored("Top"), opened.frame->y) << c.what;
        EXPECT_EQ(stored("Left"), opened.frame->x) << c.what;
    }
}

// A screen lower than the console's smallest height: the bottom cannot show, the
// title bar, by which the person moves and closes it, does.
TEST_F(ConsoleUnderAWindowManager, OnAScreenSmallerThanTheConsoleItsTitleBarIsOnTheScreen) {
    const Desktop desktop("800x560x24");
    ASSERT_TRUE(desktop.server.running()) << "Xvfb did not start";
    ASSERT_TRUE(desktop.manager.running()) << "openbox did not start";
    for (const int savedTop : {-20, 100}) {
        storePlace(savedTop, 10);
        const testing::FramedSession opened =
            session(desktop, [](const ScreenRect& frame) { return frame.y == 0; });
        ASSERT_TRUE(opened.frame) << "saved at " << savedTop << ": no window";
        EXPECT_EQ(opened.frame->y, 0) << "saved at " << savedTop;
        EXPECT_GE(opened.frame->x, 0);
        EXPECT_EQ(opened.exitCode, 0);
        EXPECT_EQ(stored("Top"), 0);
    }
}

}  // namespace
}  // namespace tw
