// Photographs the console's health pages and windows as people see them, on a
// display (run it under Xvfb):
//   health-screenshots <staged program folder> <output folder>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <fstream>
#include <string>

#include "console/health/custom_anal_page.h"
#include "console/health/customiser_wizard.h"
#include "console/health/notes_page.h"
#include "console/health/stress_welcome_page.h"
#include "console/health/stress_window.h"

namespace tw {
namespace {

// The size of the console's page area.
const QSize kPageSize(680, 500);

// Shows and raises the widget, then runs five rounds of pending events so layout and painting
// settle before grab renders it. The PNG goes to folder/name; on failure the path goes to stderr
// and false is returned, but nothing is printed on success.
bool shoot(QWidget& widget, const QString& folder, const char* name) {
    widget.show();
    widget.raise();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QString path = folder + "/" + name;
    if (widget.grab().save(path, "PNG")) return true;
    std::fprintf(stderr, "health-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

QPushButton* button(QWidget& window, const char* name) {
    return window.findChild<QPushButton*>(name);
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
    using namespace tw;
    // The application exists before the argument check; a wrong count still exits with status 2.
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: health-screenshots <program folder> <output folder>\n");
        return 2;
    }
    // The program folder is passed to the pages with a trailing slash, as dataPath is below.
    const std::string program = std::string(argv[1]) + "/";
    const QString output = QString::fromLocal8Bit(argv[2]);
    // Each shot is ANDed in, so one failed picture makes the exit status 1 while the remaining
    // shots are still taken.
    bool written = true;

    TFrmStreetWelcome welcome(program);
    welcome.resize(kPageSize);
    written &= shoot(welcome, output, "health-stress-welcome.png");

    TfrmStress stress;
    stress.show();
    // One Next click leads to the questionnaire, where two answers are ticked before the picture.
    button(stress, "bitbtnNext")->click();
    stress.findChild<QCheckBox*>("cbxResponse1")->setChecked(true);
    stress.findChild<QCheckBox*>("cbxResponse3")->setChecked(true);
    written &= shoot(stress, output, "health-stress-questionnaire.png");
    // Six more clicks (pages 2 to 7) make seven in all, reaching the result page.
    for (int page = 2; page <= 7; ++page)
        button(stress, "bitbtnNext")->click();
    written &= shoot(stress, output, "health-stress-result.png");

    // The temporary folder and the record written into it are removed when main returns.
    QTemporaryDir data;
    const std::string dataPath = data.path().toStdString() + "/";
    {
        // A chair a little low and a monitor too high, the rest set up well.
        const unsigned char record[16] = {1, 0, 0, 34, 45, 58, 76, 21, 42, 68, 71, 44, 5, 132, 71, 45};
        // The temporary stream closes at the end of this statement, so all 16 bytes are on disk
        // before the analysis page is built on that folder.
        std::ofstream(dataPath + "customiser.qcf", std::ios::binary)
            .write(reinterpret_cast<const char*>(record), sizeof record);
    }
    TFrmCustomAnal analysis(dataPath);
    analysis.resize(kPageSize);
    analysis.show();
    analysis.PC()->setCurrentWidget(analysis.findChild<QWidget*>("TSAnal"));
    written &= shoot(analysis, output, "health-workstation-analysis.png");

    // The wizard is built from the analysis page's data; analysis is declared first, so it is
    // destroyed after the wizard.
    TFrmCustomiserWiz wizard(analysis.Analysis());
    wizard.show();
    button(wizard, "btnNext")->click();
    button(wizard, "btnNext")->click();
    // Two Next clicks come first, then one value is entered on each of three successive pages.
    wizard.findChild<QSpinBox*>("spnValue")->setValue(34);
    button(wizard, "btnNext")->click();
    wizard.findChild<QSpinBox*>("spnValue")->setValue(45);
    button(wizard, "btnNext")->click();
    wizard.findChild<QSpinBox*>("spnValue")->setValue(58);
    // Selecting the text makes the last value appear highlighted in the picture.
    wizard.findChild<QSpinBox*>("spnValue")->selectAll();
    written &= shoot(wizard, output, "health-customiser-wizard.png");

    TFrmNotes notes(program);
    notes.resize(kPageSize);
    notes.show();
    // The second entry under the first top-level item is made current before the picture.
    notes.TV()->setCurrentItem(notes.TV()->topLevelItem(0)->child(1));
    written &= shoot(notes, output, "health-notes.png");
    // 0 when every picture was written, 1 otherwise.
    return written ? 0 : 1;
}
