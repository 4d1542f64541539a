// The staged agent's log on a private Xvfb: every way the agent ends is its last
// line, and a console it starts from its tray, with what that console starts in
// turn and the agent it starts again, writes nothing there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "agent/core/agent_log.h"
#include "agent/x11/tray_menu.h"
#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/test_hooks.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/x11_test_support.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::WaitUntil;

const std::string kStage = TIDEWELL_STAGE_DIR;
// A line as the agent writes it: the date, the time, the writer's process id.
const std::string kStamped = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}.[0-9]{2}.[0-9]{2} \\[[0-9]+\\] .*";

std::vector<std::string> logLines() {
    std::ifstream in(AgentLog::DefaultPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::size_t linesWith(const std::string& text) {
    const auto lines = logLines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

platform::WindowHandle runningAgent() {
    return platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
}

std::unique_ptr<PeerProcess> startAgent() {
    return std::make_unique<PeerProcess>(kStage + "/Addins/mon_tlm.dll",
                                         std::vector<std::string>{"--simulate", "30", "--activity", "idle"},
                                         PeerOptions{PeerOutput::None, true});
}

// Chooses the item of the icon's menu that gives Command, as the person does.
void choose(testing::FakeTray& tray, testing::XWindow icon, TrayCommand command) {
    const auto items = TrayMenuItems(false);
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const TrayMenuItem& each) { return each.command == command; });
    tray.button(icon, true, 3, 5, 5);
    const testing::XWindow menu = tray.awaitPopup();
    ASSERT_NE(menu, 0u);
    const int y = TrayMenuLayout{}.itemMiddleY(static_cast<int>(item - items.begin()));
    tray.button(menu, true, 1, 8, y);
    tray.button(menu, false, 1, 8, y);
}

TEST(AgentLogOnADisplay, EachWayOfEndingIsTheLastLine) {
    testing::TolerateXErrors();
    struct Running {
        testing::XvfbServer& server;
        std::string display;  // its name, which it forgets once ended
        testing::FakeTray& tray;
        testing::XWindow icon;
        PeerProcess& agent;
    };
    const struct Case {
        const char* name;
        std::function<void(Running&)> end;
        int exitCode;
        std::function<std::string(const Running&)> why;
    } cases[] = {
        {"the tray's Quit", [](Running& run) { choose(run.tray, run.icon, TrayCommand::Quit); }, 0,
         [](const Running&) { return "Quit chosen from its tray icon"; }},
        {"WM_CLOSE", [](Running&) { platform::PostMessage(runningAgent(), platform::WM_CLOSE, 0, 0); }, 0,
         [](const Running&) { return "asked to close"; }},
        {"SIGTERM", [](Running& run) { run.agent.signal(SIGTERM); }, 0,
         [](const Running&) { return "signal SIGTERM"; }},
        {"SIGINT", [](Running& run) { run.agent.signal(SIGINT); }, 0,
         [](const Running&) { return "signal SIGINT"; }},
        {"the display gone",
         [](Running& run) {
             run.tray.vanish();
             run.server.end();
         },
         1, [](const Running& run) { return "its display " + run.display + " has gone"; }},
    };
    std::size_t started = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        testing::XvfbServer server;
        ASSERT_TRUE(server.running()) << "Xvfb did not start";
        testing::FakeTray tray;
        auto agent = startAgent();
        ASSERT_TRUE(WaitUntil([&] { return linesWith("Tapline Monitor started") == started + 1; }));
        ++started;
        Running run{server, server.display(), tray, tray.awaitDock(), *agent};
        ASSERT_NE(run.icon, 0u);
        item.end(run);
        EXPECT_EQ(agent->wait(), item.exitCode);
        ASSERT_FALSE(logLines().empty());
        EXPECT_THAT(logLines().back(),
                    MatchesRegex(kStamped + "Tapline Monitor ended: " + item.why(run) + "\\."));
    }
}

// A day's use: the person opens Deskwise from the tray, asks it for a help page that
// no browser can show, quits the agent and starts it again from Deskwise.
TEST(AgentLogOnADisplay, TheConsoleItStartsAndWhatThatStartsWriteNothingThere) {
    testing::XvfbServer server;
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    testing::TolerateXErrors();
    testing::FakeTray tray;
    unsetenv("QT_QPA_PLATFORM");  // the test's display, not offscreen
    setenv("TIDEWELL_TEST_HOOKS", "1", 1);
    TQRClientSettings settings;
    settings.Load(false);
    settings.WriteValue(kRozeZorDoneValue, true);  // no set-up wizard in front
    // The only program on the path: an xdg-open that finds no browser, as on a
    // desktop without one, and says so on its standard error and output.
    const std::string bin = GetTempFolder() + "bin/";
    const std::string opened = GetTempFolder() + "xdg-open.ran";
    fs::create_directories(bin);
    std::ofstream(bin + "xdg-open")
        << "#!/bin/sh\n"
           "echo \"/usr/bin/xdg-open: 882: firefox: not found\" >&2\n"
           "echo \"Couldn't find a suitable web browser!\" >&2\n"
           "echo \"Set the BROWSER environment variable to your desired browser.\"\n"
           "echo \"$1\" > '"
        << opened << "'\nexit 3\n";
    fs::permissions(bin + "xdg-open", fs::perms::owner_all);
    setenv("PATH", bin.c_str(), 1);

    auto first = startAgent();
    const testing::XWindow icon = tray.awaitDock();
    ASSERT_NE(icon, 0u);
    choose(tray, icon, TrayCommand::OpenConsole);
    platform::WindowHandle console = 0;
    ASSERT_TRUE(
        WaitUntil([&] { return (console = platform::FindWindow(kConsoleWindowClass, std::nullopt)) != 0; }));
    const auto hook = [&](std::uint64_t tag, const std::string& control) {
        platform::LResult result = -2;
        platform::SendCopyData(console, 0, tag, control, platform::SMTO_BLOCK, 5s, &result);
        return result;
    };
    ASSERT_EQ(hook(kTestTriggerAction, "ComputerHealthIssues"), 1);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(opened); })) << "xdg-open did not run";

    choose(tray, icon, TrayCommand::Quit);
    EXPECT_EQ(first->wait(), 0);
    ASSERT_TRUE(WaitUntil([&] { return hook(kTestReadVisible, "lblWarn") == 1; }));
    ASSERT_EQ(hook(kTestFollowLink, "lblWarn"), 1);
    ASSERT_TRUE(WaitUntil([] { return linesWith("Tapline Monitor started") >= 2; }));
    const platform::WindowHandle second = runningAgent();
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(platform::PostMessage(second, platform::WM_CLOSE, 0, 0));
    ASSERT_TRUE(WaitUntil([] { return linesWith("Tapline Monitor ended") >= 2; }));
    ASSERT_TRUE(platform::PostMessage(console, platform::WM_CLOSE, 0, 0));
    EXPECT_TRUE(WaitUntil([] { return platform::FindWindow(kConsoleWindowClass, std::nullopt) == 0; }));

    const auto lines = logLines();
    EXPECT_THAT(lines, Each(MatchesRegex(kStamped)));
    EXPECT_THAT(lines, Each(Not(HasSubstr("browser"))));
    EXPECT_EQ(linesWith("Tapline Monitor started"), 2u);
    EXPECT_EQ(linesWith("Tapline Monitor ended: Quit chosen from its tray icon."), 1u);
    EXPECT_EQ(linesWith("Tapline Monitor ended: asked to close."), 1u);
}

}  // namespace
}  // namespace tw
