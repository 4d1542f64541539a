// Sysnote: builds a diagnostic report of this computer and the suite and sends it
// to the support service. Started as
//   Sysnote        the window: the user's details, Preview and Send
//   Sysnote -S     (or /S, any case) builds and sends with no window and no display
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/widgets/gui_start.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/suite_icon.h"
#include "lib/widgets/termination_notifier.h"
#include "platform/termination_signals.h"
#include "reporter/forms/frm_main.h"
#include "reporter/sysnote/core/silent_run.h"
#include "reporter/sysnote/core/sysnote_texts.h"

namespace {

int runWindow(int argc, char** argv) {
    if (!tw::CheckDisplay("Sysnote", argc, argv)) return 1;
    tw::platform::catchTerminationSignals();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(tw::SuiteIcon());
    int exitCode = 0;
    {
        tw::TFrmMain form({});
        if (!form.Created()) {
            QMessageBox::critical(nullptr, "Sysnote", tw::toQString(tw::sysnote::kReporterNotCreated));
            std::fprintf(stderr, "Sysnote: %s\n", form.CreateError().c_str());
            return 1;
        }
        // Asked to end, the form closes as by its title bar: the build stops after its
        // step and the work folder goes.
        tw::TerminationNotifier stop;
        QObject::connect(&stop, &tw::TerminationNotifier::terminated, &form, &QWidget::close);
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
