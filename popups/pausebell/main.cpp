// Pausebell: the break reminder pop-up. Started as
//   Pausebell.dll <window to tell> <kind: 0 micro-pause, 1 exercise break>
// it shows one reminder and ends when the reminder closes.
#include <QApplication>
#include <string>
#include <vector>

#include "lib/files.h"
#include "platform/named_mutex.h"
#include "platform/qt/bus_pump.h"
#include "popups/pausebell/reminder_arguments.h"
#include "popups/pausebell/show_reminder.h"

namespace {

// One reminder at a time: a second start while one shows ends at once.
constexpr const char* kInstanceMutex = "B696CACB-A2A7-4E67-AA93-FAC6DE7C4839";

}  // namespace

int main(int argc, char** argv) {
    const auto instance = tw::platform::NamedMutex::acquire(kInstanceMutex);
    if (!instance) return 0;
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tw::platform::BusPump pump;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tw::ShowReminder(tw::ParseReminderArguments(arguments), tw::GetAppPath());
}
