// Pausebell: the break reminder pop-up. Started as
//   Pausebell.dll <window to tell> <kind: 0 micro-pause, 1 exercise break>
// it shows one reminder and ends when the reminder closes.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "lib/files.h"
#include "lib/widgets/gui_start.h"
#include "platform/broken_pipe.h"
#include "platform/named_mutex.h"
#include "platform/qt/bus_pump.h"
#include "platform/termination_signals.h"
#include "popups/pausebell/core/reminder_arguments.h"
#include "popups/pausebell/show_reminder.h"

namespace {

using namespace std::chrono_literals;

// One reminder at a time: a second start while one shows ends at once.
constexpr const char* kInstanceMutex = "B696CACB-A2A7-4E67-AA93-FAC6DE7C4839";
// A reminder that is closing (or one left by a caller that has gone, which closes
// itself within a second or so) still holds the lock for a moment: the next
// reminder waits that long for it rather than never being seen.
constexpr auto kLockPatience = 2000ms;
constexpr auto kLockRetry = 50ms;

std::optional<tw::platform::NamedMutex> acquireInstance() {
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        tw::platform::NamedMutex::Failure failure{};
        auto instance = tw::platform::NamedMutex::acquire(kInstanceMutex, &failure);
        if (instance || failure != tw::platform::NamedMutex::Failure::heldElsewhere ||
            std::chrono::steady_clock::now() >= giveUp)
            return instance;
        std::this_thread::sleep_for(kLockRetry);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (tw::WantsReminderUsage(arguments)) {
        std::fputs(tw::kReminderUsage, stdout);
        return 0;
    }
    tw::platform::catchTerminationSignals();
    tw::platform::outliveBrokenPipes();
    if (!tw::CheckDisplay("Pausebell.dll", argc, argv)) return 1;
    const auto instance = acquireInstance();
    if (!instance) return 0;
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tw::platform::BusPump pump;
    return tw::ShowReminder(tw::ParseReminderArguments(arguments), tw::GetAppPath());
}
