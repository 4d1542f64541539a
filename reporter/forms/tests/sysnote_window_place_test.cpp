// Where Sysnote opens, on a private Xvfb with a real window manager: a place saved
// off the screen opens it with the whole frame, title bar included, on the screen,
// and it is saved as shown.
#include <gtest/gtest.h>

#include <string>

#include "lib/registry.h"
#include "testsupport/desktop_session.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using testing::ScreenRect;

TVettRegEdit sysnotePlace() {
    TVettRegEdit registry;
    registry.SetKey("Software\\Vett\\Forms\\Sysnote\\FrmMain");
    return registry;
}

int stored(const char* name) {
    return VarToInt(sysnotePlace().ReadValue(name, -12345)).value_or(-12345);
}

TEST(SysnoteUnderAWindowManager, APlaceAboveAndLeftOfTheScreenOpensWithTheTitleBarOnIt) {
    unsetenv("QT_QPA_PLATFORM");  // the real display, not offscreen
    testing::XvfbServer server("1024x768x24");
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    testing::WindowManager manager;
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    sysnotePlace().WriteValue("Top", -20);
    sysnotePlace().WriteValue("Left", -30);

    const testing::FramedSession opened = testing::OpenAndCloseOnTheDesktop(
        server.connection(), std::string(TIDEWELL_STAGE_DIR) + "/Sysnote", "Sysnote",
        [](const ScreenRect& frame) { return frame.x == 0 && frame.y == 0; });
    ASSERT_TRUE(opened.frame) << "no window";
    EXPECT_EQ(opened.frame->x, 0);
    EXPECT_EQ(opened.frame->y, 0);
    EXPECT_EQ(opened.exitCode, 0);
    EXPECT_EQ(stored("Top"), 0);
    EXPECT_EQ(stored("Left"), 0);
}

}  // namespace
}  // namespace tw
