// Photographs the break reminder as people see it: starts the staged Pausebell for
// each kind of reminder, with and without an assistant, on a display (run it under
// Xvfb), and saves the bottom right corner of the screen:
//   reminder-screenshots <staged program folder> <output folder>

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <fstream>
#include <string>

#include "lib/break_monitor_protocol.h"
#include "platform/message_bus.h"
#include "platform/process.h"
#include "tools/screenshot-kit/screenshot_kit.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

struct Shot {
    const char* file;
    int kind;
    const char* style;
    int progress;
};

constexpr Shot kShots[] = {
    {"pausebell-micropause.png", 0, "NoActor", 35},
    {"pausebell-micropause-assistant.png", 0, "KeyboardKid", 60},
    {"pausebell-exercise-break.png", 1, "NoActor", 20},
    {"pausebell-exercise-break-assistant.png", 1, "pig", 75},
};

// How much of the screen's bottom right corner a picture shows.
constexpr QSize kCorner(420, 250);

// A fresh user for each picture: its own settings document and registry.
void prepareUser(const std::string& root, const Shot& shot) {
    std::ofstream(MakeFreshUser(root) + "10207.xml")
        << "<Root><MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
           "<MPWarningPeriod>15</MPWarningPeriod><UseMPVisual>-1</UseMPVisual><UseMPSound>0</UseMPSound>"
           "<MPQuotesFile>Wisdom</MPQuotesFile><EBCycleLength>30</EBCycleLength><EBRestDuration>2</"
           "EBRestDuration>"
           "<EBWarningPeriod>5</EBWarningPeriod><UseEBVisual>-1</UseEBVisual><UseEBSound>0</UseEBSound>"
           "<MPCloseOnCycleEnd>1</MPCloseOnCycleEnd><EBCloseOnCycleEnd>1</EBCloseOnCycleEnd>"
           "<MPReminderStyle>"
        << shot.style << "</MPReminderStyle><EBReminderStyle>" << shot.style << "</EBReminderStyle></Root>";
}

bool photograph(const Shot& shot, const std::string& stage, const std::string& output,
                const std::string& root) {
    prepareUser(root, shot);
    platform::WindowHandle reminder = 0;
    const std::uint32_t control = platform::RegisterWindowMessage(kMsgBreakControlName);
    const auto caller =
        platform::WindowEndpoint::create("ReminderScreenshots", "", [&](const platform::Message& m) {
            if (m.message == control && m.wParam == kControlRegisterPopup)
                reminder = static_cast<platform::WindowHandle>(m.lParam);
            return 0;
        });
    platform::StartError error;
    const auto pausebell =
        platform::startProcess(stage + "/Addins/Pausebell.dll",
                               {std::to_string(caller->handle()), std::to_string(shot.kind)}, &error);
    if (!pausebell) {
        std::fprintf(stderr, "reminder-screenshots: %s\n", error.message.c_str());
        return false;
    }
    if (!RunUntil([&] { return reminder != 0; })) {
        std::fprintf(stderr, "reminder-screenshots: Pausebell did not register\n");
        return false;
    }
    platform::PostMessage(reminder, platform::RegisterWindowMessage(kMsgReminderStatusName),
                          kReminderInactivity, shot.progress);
    // Time for the reminder to show and the assistant to finish its entrance.
    RunFor(1500ms);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect all = screen->geometry();
    const QPixmap picture =
        screen->grabWindow(0, all.right() + 1 - kCorner.width(), all.bottom() + 1 - kCorner.height(),
                           kCorner.width(), kCorner.height());
    platform::SendMessageTimeout(reminder, platform::WM_CLOSE, 0, 0, platform::SMTO_BLOCK, 2000ms);
    pausebell->waitForExit(10s);
    return SavePicture(picture, output + "/" + shot.file);
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
    return tw::RunStagedShotsTool(argc, argv, tw::kShots, tw::photograph);
}
