// The display's activity sources and the tray icon, on a private Xvfb.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

#include "agent/tests/manual_clock.h"
#include "agent/x11/idle_time_activity.h"
#include "agent/x11/tray_icon.h"
#include "agent/x11/xinput_activity.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class X11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        testing::TolerateXErrors();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(input.available());
    }
    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
    }

    testing::XvfbServer server;
    Display* display = nullptr;
    testing::FakeInput input;
};

class XInputActivityTest : public X11Test {
  protected:
    // Whether the source counted what was injected, once the display has passed
    // on every event that input brought.
    bool counted(XInputActivity& source, AgentMillis second) {
        awaitEvents(source);
        if (source.waitFd() >= 0) source.dispatch();
        return source.activeBetween(second, second + 1000);
    }
    // Gives the events the injected input brought a moment to reach the source.
    static void awaitEvents(XInputActivity& source) {
        pollfd ready{source.waitFd(), POLLIN, 0};
        if (ready.fd >= 0) poll(&ready, 1, 100);
    }

    testing::ManualClock clock{0};
};

TEST_F(XInputActivityTest, EachKindCountsOnlyWhileItsSettingIsOn) {
    const struct {
        const char* what;
        std::function<void(testing::FakeInput&)> inject;
        ActivityKinds kinds;
        bool counted;
    } cases[] = {
        {"key", [](auto& in) { in.key(); }, {true, false, false, false}, true},
        {"key, keys off", [](auto& in) { in.key(); }, {false, true, true, true}, false},
        {"click", [](auto& in) { in.click(1); }, {false, true, false, false}, true},
        {"click, clicks off", [](auto& in) { in.click(3); }, {true, false, true, false}, false},
        {"wheel", [](auto& in) { in.click(4); }, {false, false, true, false}, true},
        {"wheel, wheel off", [](auto& in) { in.click(5); }, {true, true, false, false}, false},
        {"motion", [](auto& in) { in.moveTo(100, 100); }, {false, false, false, true}, true},
        {"motion, motion off", [](auto& in) { in.moveTo(300, 200); }, {true, true, true, false}, false},
    };
    AgentMillis second = 0;
    for (const auto& c : cases) {
        auto source = XInputActivity::create(nullptr, clock);
        ASSERT_NE(source, nullptr);
        source->setKinds(c.kinds);
        second += 1000;
        clock.advance(1000);
        c.inject(input);
        EXPECT_EQ(counted(*source, second), c.counted) << c.what;
    }
}

// The first input wakes the agent; while input goes on, the source reads it only
// when a second is counted, and a quiet second has it wait to be woken again.
TEST_F(XInputActivityTest, OnceWokenItCountsSecondBySecondUntilAQuietOne) {
    auto source = XInputActivity::create(nullptr, clock);
    ASSERT_NE(source, nullptr);
    EXPECT_GE(source->waitFd(), 0);
    EXPECT_FALSE(source->needsPolling());
    input.key();
    awaitEvents(*source);
    source->dispatch();
    EXPECT_EQ(source->waitFd(), -1);  // input of the rest of the second wakes nobody
    EXPECT_TRUE(source->needsPolling());
    input.key();
    EXPECT_TRUE(source->activeBetween(0, 1000));
    clock.advance(1000);
    input.key();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // nothing to wait on while it counts
    EXPECT_TRUE(source->activeBetween(1000, 2000));
    EXPECT_EQ(source->waitFd(), -1);
    clock.advance(1000);
    EXPECT_FALSE(source->activeBetween(2000, 3000));  // nobody typed
    EXPECT_GE(source->waitFd(), 0);
    EXPECT_FALSE(source->needsPolling());
}

TEST_F(X11Test, IdleTimeSeesTheLastInput) {
    RealClock clock;
    auto source = IdleTimeActivity::create(display, clock);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->needsPolling());
    input.key();
    const AgentMillis typed = clock.now();
    EXPECT_TRUE(source->activeBetween(typed - 1000, typed + 1000));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const AgentMillis later = clock.now();
    EXPECT_FALSE(source->activeBetween(later - 150, later + 1000));
    source->setKinds(ActivityKinds{false, false, false, false});
    input.key();
    EXPECT_FALSE(source->activeBetween(later, clock.now() + 1000));
}

class TrayIconTest : public X11Test {
  protected:
    void TearDown() override {
        tray.reset();
        X11Test::TearDown();
    }
    void pump() {
        testing::PumpUntil(
            display, [&](XEvent& event) { tray->handleEvent(event); }, [] { return false; },
            std::chrono::milliseconds(20), manager ? manager->display() : nullptr);
    }
    // Opens the menu with a click on the icon and returns its window.
    Window openMenu(Window icon) {
        manager->button(icon, true, 3, 5, 5);
        return manager->awaitPopup([this] { pump(); });
    }
    void choose(Window menu, int item, bool press = true) {
        const int y =
            TrayMenuLayout::kBorder + item * TrayMenuLayout::kItemHeight + TrayMenuLayout::kItemHeight / 2;
        if (press) manager->button(menu, true, 1, 8, y);
        manager->button(menu, false, 1, 8, y);
        pump();
    }

    std::vector<TrayCommand> commands;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<testing::FakeTray> manager;
};

TEST_F(TrayIconTest, DocksWhenATrayAppearsAndRunsTheMenusCommands) {
    tray = std::make_unique<TrayIcon>(display, [this](TrayCommand command) { commands.push_back(command); });
    pump();
    // The desktop's tray starts after the agent.
    manager = std::make_unique<testing::FakeTray>();
    const Window icon = manager->awaitDock([this] { pump(); });
    ASSERT_EQ(icon, tray->iconWindow());

    Window menu = openMenu(icon);
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(menu, tray->menuWindow());
    // The release of the opening click chooses nothing.
    choose(menu, 0, false);
    EXPECT_THAT(commands, IsEmpty());
    // Resuming is not offered while reminders run.
    choose(menu, 1);
    EXPECT_THAT(commands, IsEmpty());
    choose(menu, 0);
    EXPECT_THAT(commands, ElementsAre(TrayCommand::SuspendHour));
    EXPECT_EQ(tray->menuWindow(), 0u);

    tray->setSuspended(true);
    menu = openMenu(icon);
    choose(menu, 0);
    choose(menu, 1);
    menu = openMenu(icon);
    choose(menu, 2);
    menu = openMenu(icon);
    choose(menu, 3);
    EXPECT_THAT(commands, ElementsAre(TrayCommand::SuspendHour, TrayCommand::Resume, TrayCommand::OpenConsole,
                                      TrayCommand::Quit));

    // A click beside the menu closes it.
    menu = openMenu(icon);
    manager->button(menu, true, 1, -10, -10);
    pump();
    EXPECT_EQ(tray->menuWindow(), 0u);
}

TEST_F(TrayIconTest, DocksAgainWhenTheTrayRestarts) {
    manager = std::make_unique<testing::FakeTray>();
    tray = std::make_unique<TrayIcon>(display, [this](TrayCommand command) { commands.push_back(command); });
    const Window icon = manager->awaitDock([this] { pump(); });
    ASSERT_EQ(icon, tray->iconWindow());
    // The tray ends; the icon comes back to the root, out of sight, and docks again.
    manager->vanish();
    manager.reset();
    pump();
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, icon, &attributes));
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    manager = std::make_unique<testing::FakeTray>();
    EXPECT_EQ(manager->awaitDock([this] { pump(); }), icon);
    // A tray that destroys its window destroys the icon too: a new one docks.
    manager->destroyWindow();
    pump();
    manager = std::make_unique<testing::FakeTray>();
    const Window replacement = manager->awaitDock([this] { pump(); });
    EXPECT_NE(replacement, 0u);
    EXPECT_EQ(replacement, tray->iconWindow());
    EXPECT_NE(replacement, icon);
}

// A tray that sizes its icons by their size hints (trayer, and others built on an
// XEmbed socket) gives the icon a square of the size the tray asks for, or of the
// usual size; whatever size the tray then gives it, the picture fills it.
TEST_F(TrayIconTest, TheIconAsksForTheTraysSizeAndFillsTheSizeItIsGiven) {
    const struct Case {
        const char* name;
        std::optional<unsigned long> traySays;
        int asked;
    } cases[] = {
        {"a tray that says no size", std::nullopt, TrayIcon::kDefaultSize},
        {"a tray that asks for 32", 32ul, 32},
        {"a tray that asks for a size beyond reason", 100000ul, TrayIcon::kDefaultSize},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        manager = std::make_unique<testing::FakeTray>();
        if (item.traySays) manager->setIconSize(*item.traySays);
        tray = std::make_unique<TrayIcon>(display, [](TrayCommand) {});
        const Window icon = manager->awaitDock([this] { pump(); });
        ASSERT_EQ(icon, tray->iconWindow());
        const testing::SizeHints hints = testing::NormalHintsOf(manager->display(), icon);
        EXPECT_EQ(hints.minimum, std::make_pair(item.asked, item.asked));
        EXPECT_EQ(hints.base, std::make_pair(item.asked, item.asked));
        tray.reset();
        manager.reset();
    }

    manager = std::make_unique<testing::FakeTray>();
    tray = std::make_unique<TrayIcon>(display, [](TrayCommand) {});
    const Window icon = manager->awaitDock([this] { pump(); });
    for (const int given : {16, 24, 40}) {
        SCOPED_TRACE(given);
        XResizeWindow(manager->display(), icon, static_cast<unsigned>(given), static_cast<unsigned>(given));
        XClearArea(manager->display(), icon, 0, 0, 0, 0, True);
        pump();
        // The picture's extent: its pixels are those that differ from the tray's black.
        XImage* image = XGetImage(display, icon, 0, 0, static_cast<unsigned>(given),
                                  static_cast<unsigned>(given), AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int left = given;
        int right = -1;
        for (int y = 0; y < given; ++y) {
            for (int x = 0; x < given; ++x) {
                if ((image->f.get_pixel(image, x, y) & 0xFFFFFF) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        image->f.destroy_image(image);
        EXPECT_GE(right - left + 1, given * 3 / 4);
    }
}

// The pointer resting on the icon brings its tooltip with the agent's state; a
// message for the person stays beside the icon until it is clicked or its time is up.
TEST_F(TrayIconTest, TheTooltipTellsTheStateAndAMessageStaysUntilClickedOrDue) {
    manager = std::make_unique<testing::FakeTray>();
    int asked = 0;
    tray = std::make_unique<TrayIcon>(
        display, [this](TrayCommand command) { commands.push_back(command); },
        [&asked] {
            ++asked;
            return std::vector<std::string>{"Tapline Monitor", "Next micropause in about 4 minutes."};
        });
    const Window icon = manager->awaitDock([this] { pump(); });
    ASSERT_EQ(icon, tray->iconWindow());
    const auto crossing = [&](int type) {
        XEvent event{};
        event.xcrossing.type = type;
        event.xcrossing.window = icon;
        XSendEvent(display, icon, False, NoEventMask, &event);
        XSync(display, False);
        pump();
    };
    crossing(EnterNotify);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(tray->tooltipWindow(), 0u);
    crossing(LeaveNotify);
    EXPECT_EQ(tray->tooltipWindow(), 0u);

    tray->tell("Deskwise cannot be opened: it is not installed here.");
    const Window message = tray->messageWindow();
    ASSERT_NE(message, 0u);
    ASSERT_TRUE(tray->due().has_value());
    crossing(EnterNotify);  // no tooltip over the message
    EXPECT_EQ(tray->tooltipWindow(), 0u);
    manager->button(message, true, 1, 5, 5);
    pump();
    EXPECT_EQ(tray->messageWindow(), 0u);
    EXPECT_FALSE(tray->due().has_value());

    tray->tell("Once more.");
    tray->tick();
    EXPECT_NE(tray->messageWindow(), 0u);  // not yet due
}

}  // namespace
}  // namespace tw
