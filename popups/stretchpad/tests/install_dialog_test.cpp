// Installing the voice files from the coach: the dialog against the real
// administration server on 127.0.0.1, against a server that never answers, from
// the program folder's copy, and what it tells when the files cannot be had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "lib/files.h"
#include "popups/core/pref_record.h"
#include "popups/stretchpad/install_on_demand.h"
#include "popups/stretchpad/stretchpad_form.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/loopback_server.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Counts the install dialogs that show.
class DialogCounter : public QObject {
  public:
    DialogCounter() { qApp->installEventFilter(this); }
    ~DialogCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "FrmInstallOnDemand") ++shown;
        return false;
    }
};

// A server that takes the connection and the request and never answers.
// What the install dialog said when nothing came of it, read once it says so; its
// Close button then ends it.
struct Told {
    bool failed = false;
    std::string heading;
    std::string cause;
    std::string button;
};

Told installTelling(const std::function<bool()>& install, bool* result = nullptr) {
    Told told;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TFrmInstallOnDemand*>(widget);
            if (dialog == nullptr || !dialog->isVisible() || !dialog->failed() || told.failed) continue;
            told.failed = true;
            told.heading = dialog->findChild<QLabel*>("Label1")->text().toStdString();
            told.cause = dialog->findChild<QLabel*>("lblDownStatus")->text().toStdString();
            QPushButton* button = dialog->findChild<QPushButton*>("btn1");
            told.button = button->text().toStdString();
            button->click();
        }
    });
    watch.start(20);
    const bool ok = install();
    if (result != nullptr) *result = ok;
    return told;
}

VoiceSource serverSource(const std::string& baseUrl) {
    return {VoiceSource::Kind::Server, baseUrl + "ExSounds.cab", "the administration server here", ""};
}

class VoiceInstallFromTheCoach : public ::testing::Test {
  protected:
    void SetUp() override {
        sounds = GetTempFolder() + "data/Sounds/";
        root = GetTempFolder() + "www/";
        fs::create_directories(root + "install");
        fs::copy_file(EXSOUNDS_CAB, root + "install/ExSounds.cab");
        server =
            std::make_unique<testing::LoopbackServer>(ADMINSERVER, std::vector<std::string>{"--root", root});
        ASSERT_NE(server->port, 0) << server->problem;
        baseUrl = server->url("/install/");
    }

    std::string sounds;
    std::string root;
    std::string baseUrl;
    std::unique_ptr<testing::LoopbackServer> server;
};

// The first exercise with its voice missing fetches the cabinet once, into a
// sounds folder made for it; a later missing voice opens no second dialog.
TEST_F(VoiceInstallFromTheCoach, TheFirstMissingVoiceInstallsThemAllOnce) {
    CoachSetup setup;
    SetDefaultPrefs(setup.pref);
    setup.pref.EBAudibleEx = true;
    setup.soundsFolder = sounds;
    setup.voiceSource = serverSource(baseUrl);
    DialogCounter dialogs;
    TfrmStretchPad form(ParseCoachArguments({"Standard", "Demo", "1"}), setup,
                        std::string(TIDEWELL_STAGE_DIR) + "/Addins/");
    form.show();
    form.startExercise(3);  // chin tucks: ex3.wav
    EXPECT_EQ(dialogs.shown, 1);
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(fs::exists(sounds + "ex" + std::to_string(n) + ".wav")) << n;
    EXPECT_FALSE(fs::exists(sounds + "ExSounds.cab"));

    fs::remove(sounds + "ex11.wav");
    form.startExercise(11);
    EXPECT_EQ(dialogs.shown, 1);
}

// The voice switched off: no sound and no install.
TEST_F(VoiceInstallFromTheCoach, WithTheVoiceOffNothingIsFetched) {
    CoachSetup setup;
    SetDefaultPrefs(setup.pref);
    setup.pref.EBAudibleEx = false;
    setup.soundsFolder = sounds;
    setup.voiceSource = serverSource(baseUrl);
    DialogCounter dialogs;
    TfrmStretchPad form(ParseCoachArguments({"Standard", "Demo", "1"}), setup,
                        std::string(TIDEWELL_STAGE_DIR) + "/Addins/");
    form.startExercise(3);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_FALSE(fs::exists(sounds));
}

// Nothing to be had: the dialog stays to say why, naming the server and the cause,
// until the person closes it; the sounds folder made for it goes again.
TEST_F(VoiceInstallFromTheCoach, AFailedDownloadSaysWhyAndLeavesNoFolder) {
    const std::string closed = "http://127.0.0.1:1/install/";
    const struct Case {
        const char* name;
        VoiceSource source;
        std::string heading;
        std::string cause;
    } cases[] = {
        {"not on the server",
         {VoiceSource::Kind::Server, baseUrl + "Missing.cab", "the administration server 127.0.0.1:1234", ""},
         "The spoken instructions could not be downloaded from the administration server 127.0.0.1:1234.",
         "The server does not offer Missing.cab (it answered 404, not found). The exercises go on without "
         "them."},
        {"no server there",
         {VoiceSource::Kind::Server, closed + "ExSounds.cab", "the administration server 127.0.0.1:1", ""},
         "The spoken instructions could not be downloaded from the administration server 127.0.0.1:1.",
         "No server answers at that address. The exercises go on without them."},
        {"no address",
         {VoiceSource::Kind::Unusable, "", "",
          "the settings name the administration server as ADMINSVR \"a b\""},
         "The spoken instructions could not be downloaded.",
         "The settings name the administration server as ADMINSVR \"a b\". The exercises go on without "
         "them."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        bool result = false;
        const Told told = installTelling(
            [&] { return InstallOnDemand(nullptr, item.source, sounds + "ExSounds.cab"); }, &result);
        EXPECT_TRUE(result);
        ASSERT_TRUE(told.failed);
        EXPECT_EQ(told.heading, item.heading);
        EXPECT_EQ(told.cause, item.cause);
        EXPECT_EQ(told.button, "&Close");
        EXPECT_FALSE(fs::exists(GetTempFolder() + "data"));
    }
}

// A standalone installation names no server: the program folder's copy is
// unpacked, and stays for the next user; a damaged copy is named.
TEST_F(VoiceInstallFromTheCoach, TheProgramFoldersCopyInstallsThemWithoutAServer) {
    const std::string program = GetTempFolder() + "program/";
    fs::create_directories(program);
    fs::copy_file(EXSOUNDS_CAB, program + "ExSounds.cab");
    const VoiceSource source{VoiceSource::Kind::ProgramFolder, program + "ExSounds.cab",
                             program + "ExSounds.cab", ""};
    const Told told =
        installTelling([&] { return InstallOnDemand(nullptr, source, sounds + "ExSounds.cab"); });
    EXPECT_FALSE(told.failed) << told.cause;
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(fs::exists(sounds + "ex" + std::to_string(n) + ".wav")) << n;
    EXPECT_FALSE(fs::exists(sounds + "ExSounds.cab"));
    EXPECT_EQ(fs::file_size(program + "ExSounds.cab"), fs::file_size(EXSOUNDS_CAB));

    fs::remove_all(GetTempFolder() + "data");
    fs::resize_file(program + "ExSounds.cab", 100);
    const Told damaged =
        installTelling([&] { return InstallOnDemand(nullptr, source, sounds + "ExSounds.cab"); });
    ASSERT_TRUE(damaged.failed);
    EXPECT_EQ(damaged.heading,
              "The spoken instructions could not be installed from " + program + "ExSounds.cab.");
    EXPECT_THAT(damaged.cause, ::testing::StartsWith(program + "ExSounds.cab "));
    EXPECT_THAT(damaged.cause, ::testing::EndsWith(". The exercises go on without them."));
    EXPECT_FALSE(fs::exists(GetTempFolder() + "data"));
}

// Cancel, or closing the dialog by its title bar, stops the download at its next
// report; the dialog then closes and nothing is left.
TEST_F(VoiceInstallFromTheCoach, CancelStopsAStalledDownload) {
    testing::SilentLoopbackPort silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/install/ExSounds.cab";
    for (const bool byTitleBar : {false, true}) {
        SCOPED_TRACE(byTitleBar ? "title bar" : "Cancel");
        fs::create_directories(sounds);
        TFrmInstallOnDemand dialog(nullptr, {VoiceSource::Kind::Server, url, "here", ""},
                                   sounds + "ExSounds.cab");
        QTimer::singleShot(300ms, &dialog, [&] {
            if (byTitleBar)
                dialog.close();
            else
                dialog.findChild<QPushButton*>("btn1")->click();
        });
        const auto started = std::chrono::steady_clock::now();
        dialog.exec();
        EXPECT_TRUE(dialog.cancelled());
        EXPECT_FALSE(dialog.extracted());
        EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
        EXPECT_TRUE(fs::is_empty(sounds));
    }
}

}  // namespace
}  // namespace tw
