// Stretchpad: the exercise coach. Started as
//   Stretchpad.dll <style> <mode> <number> [<seconds of the break already taken>]
// by the reminder's Exercises button (Standard Demo 1 <seconds>), by the agent
// (modes enforced, maximised, normal) and by itself after an enforced break was
// closed early. It runs one exercise break and ends when its window closes.
#include <QApplication>
#include <string>
#include <vector>

#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/widgets/gui_start.h"
#include "lib/widgets/termination_notifier.h"
#include "platform/broken_pipe.h"
#include "platform/qt/bus_pump.h"
#include "platform/termination_signals.h"
#include "popups/stretchpad/core/coach_arguments.h"
#include "popups/stretchpad/core/coach_setup.h"
#include "popups/stretchpad/stretchpad_form.h"

int main(int argc, char** argv) {
    tw::platform::catchTerminationSignals();
    tw::platform::outliveBrokenPipes();
    if (!tw::CheckDisplay("Stretchpad.dll", argc, argv)) return 1;
    QApplication application(argc, argv);
    QApplication::setApplicationName("Orvane Exercise Break");
    tw::platform::BusPump pump;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    tw::TQRClientSettings settings;
    settings.Load(false);
    const std::string programFolder = tw::GetAppPath();
    tw::TfrmStretchPad form(tw::ParseCoachArguments(arguments), tw::ReadCoachSetup(settings, programFolder),
                            programFolder);
    // Asked to end (the session closes, someone presses Ctrl+C, the agent ends): the
    // coach ends at once; an enforced break is not started again behind the person's
    // back. Not quit(), which asks the windows first and is refused while the voices'
    // download dialog waits for its download to stop; the form lets the screen saver
    // go as it is destroyed.
    tw::TerminationNotifier stop;
    QObject::connect(&stop, &tw::TerminationNotifier::terminated, &application, [&form] {
        form.endOnRequest();
        QApplication::exit(0);
    });
    form.show();
    return QApplication::exec();
}
