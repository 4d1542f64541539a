// Photographs Sysnote's windows as people see them (run it under Xvfb):
//   sysnote-screenshots <output folder>
// writes sysnote-main-building.png, sysnote-main-ready.png and sysnote-preview.png.
// It works in a throw-away home, with a stand-in hardware audit that waits for the
// first picture, so the build is caught while it runs.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <string>

#include "reporter/forms/frm_main.h"
#include "reporter/forms/frm_preview.h"
#include "tools/screenshot-kit/screenshot_kit.h"

namespace {

// Sysnote's main form while it builds and when the report is ready, and its preview.
bool photographSysnote(const std::string& output, const std::string& root) {
    // Sysnote's program folder, the console beside it.
    std::filesystem::create_directories(root + "/program");
    std::ofstream(root + "/program/Deskwise") << "program";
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
        ok = tw::SaveWindow(form, output + "/sysnote-main-building.png") && ok;
        auditMayEnd.Set();
        tw::RunUntil([&] { return form.findChild<QLabel*>("lblStatus")->text() == "Report Ready"; });
        ok = tw::SaveWindow(form, output + "/sysnote-main-ready.png") && ok;

        tw::TfrmPreview preview;
        form.FillPreview(preview);
        preview.resize(620, 460);
        ok = tw::SaveWindow(preview, output + "/sysnote-preview.png") && ok;
        form.close();
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    return tw::RunScreenshotTool(argc, argv, {"output folder"},
                                 [](const std::vector<std::string>& arguments, const std::string& root) {
                                     return photographSysnote(arguments[0], root);
                                 });
}
