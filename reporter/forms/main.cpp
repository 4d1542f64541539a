// Sysnote: builds a diagnostic report of this computer and the suite and sends it
// to the support service. Started as
//   Sysnote        the window: the user's details, Preview and Send
//   Sysnote -S     (or /S, any case) builds and sends with no window and no display
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/widgets/qt_convert.h"
#include "reporter/forms/frm_main.h"
#include "reporter/sysnote/core/silent_run.h"
#include "reporter/sysnote/core/sysnote_texts.h"

namespace {

// Qt ends the program when it finds no display; say so plainly instead.
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int runWindow(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fputs("Sysnote: there is no display to show the window on; -S sends the report without one.\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    int exitCode = 0;
    {
        tw::TFrmMain form({});
        if (!form.Created()) {
            QMessageBox::critical(nullptr, "Sysnote", tw::toQString(tw::sysnote::kReporterNotCreated));
            std::fprintf(stderr, "Sysnote: %s\n", form.CreateError().c_str());
            return 1;
        }
        form.show();
        exitCode = QApplication::exec();
        std::string left;
        if (!form.Road().Finish(&left))
            QMessageBox::information(nullptr, "INFO", tw::toQString(tw::sysnote::kCouldNotDelete));
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (tw::FindCmdLineSwitch(arguments, "S")) {
        QCoreApplication application(argc, argv);
        return tw::RunSilent({});
    }
    return runWindow(argc, argv);
}
