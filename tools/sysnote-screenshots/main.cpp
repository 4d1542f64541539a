// Photographs Sysnote's windows as people see them (run it under Xvfb):
//   sysnote-screenshots <output folder>
// writes sysnote-main-building.png, sysnote-main-ready.png and sysnote-preview.png.
// It works in a throw-away home, with a stand-in hardware audit that waits for the
// first picture, so the build is caught while it runs.
#include <stdlib.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "reporter/forms/frm_main.h"
#include "reporter/forms/frm_preview.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

void runFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget& window, const std::string& file) {
    window.show();
    window.raise();
    runFor(300ms);
    const bool saved = window.grab().save(QString::fromStdString(file));
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.c_str());
    return saved;
}

void prepareHome(const std::string& root) {
    fs::remove_all(root);
    for (const char* folder : {"home", "config", "data", "tmp", "program"})
        fs::create_directories(root + "/" + folder);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    setenv("TIDEWELL_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    std::ofstream(root + "/program/Deskwise") << "program";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sysnote-screenshots <output folder>\n");
        return 2;
    }
    const std::string output = argv[1];
    const std::string root =
        fs::temp_directory_path().string() + "/sysnote-screenshots-" + std::to_string(getpid());
    prepareHome(root);
    QApplication application(argc, argv);

    tw::TVettEvent auditMayEnd(tw::TVettEvent::ManualReset);
    tw::ReportRoadSetup setup;
    setup.programFolder = root + "/program/";
    setup.hardwareAudit = [&](const std::string& file) {
        tw::WaitWithMessages(&auditMayEnd, tw::kInfinite);
        return tw::RunHardwareAudit(file);
    };
    bool ok = true;
    {
        tw::TFrmMain form(setup);
        form.findChild<QLineEdit*>("txtName")->setText("Ann Lee");
        form.findChild<QLineEdit*>("txtCompany")->setText("Harbour Freight Ltd");
        form.findChild<QLineEdit*>("txtEmail")->setText("ann.lee@example.org");
        form.findChild<QLineEdit*>("txtPhone")->setText("+44 20 7946 0018");
        form.findChild<QPlainTextEdit*>("memNotes")
            ->setPlainText(
                "The micro-pause reminder stopped coming after the last update.\nIt worked on Monday.");
        ok &= save(form, output + "/sysnote-main-building.png");
        auditMayEnd.Set();
        for (int i = 0; i < 400 && form.findChild<QLabel*>("lblStatus")->text() != "Report Ready"; ++i)
            runFor(25ms);
        ok &= save(form, output + "/sysnote-main-ready.png");

        tw::TfrmPreview preview;
        form.FillPreview(preview);
        preview.resize(620, 460);
        ok &= save(preview, output + "/sysnote-preview.png");
        form.close();
    }
    fs::remove_all(root);
    return ok ? 0 : 1;
}
