// Deskwise, the console of the suite: break settings, the break cycle as the agent
// reports it, break history and assessments. One runs per user; a second start
// ends at once. The switch -d (or /d) adds Break Debug to the Help menu.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "console/installed_parts.h"
#include "console/shell/main_window.h"
#include "lib/files.h"
#include "lib/widgets/gui_start.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/termination_notifier.h"
#include "lib/widgets/user_action.h"
#include "platform/named_mutex.h"
#include "platform/qt/bus_pump.h"
#include "platform/termination_signals.h"

namespace {

constexpr const char* kInstanceMutex = "E498FACF-977E-4736-BA5F-B05690A53D6C";

}  // namespace

int main(int argc, char** argv) {
    tw::platform::catchTerminationSignals();
    if (!tw::CheckDisplay("Deskwise", argc, argv)) return 1;
    const auto instance = tw::platform::NamedMutex::acquire(kInstanceMutex);
    if (!instance) return 0;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(tw::kApplicationTitle));
    tw::platform::BusPump pump;

    std::string error;
    const auto console =
        tw::TFrmOrvConsole::Create({tw::GetAppPath(), std::vector<std::string>(argv + 1, argv + argc)},
                                   tw::InstalledConsoleParts(), &error);
    if (!console) {
        std::fprintf(stderr, "Deskwise: %s\n", error.c_str());
        tw::MessageDlg(nullptr, tw::toQString(error), QMessageBox::Critical);
        return 1;
    }
    // Asked to end (the session closes, someone presses Ctrl+C): the console closes as
    // its close button would close it, telling the agent it has gone.
    tw::TerminationNotifier stop;
    QObject::connect(&stop, &tw::TerminationNotifier::terminated, console.get(), &QWidget::close);
    console->show();
    return application.exec();
}
