// Installing the voice files from the coach: the dialog against the real
// administration server on 127.0.0.1, and against a server that never answers.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "popups/core/pref_record.h"
#include "popups/stretchpad/install_on_demand.h"
#include "popups/stretchpad/stretchpad_form.h"
#include "testsupport/peer_process.h"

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
class SilentServer {
  public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 4);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd_); }
    int port = 0;

  private:
    int fd_ = -1;
};

class VoiceInstallFromTheCoach : public ::testing::Test {
  protected:
    void SetUp() override {
        sounds = GetTempFolder() + "data/Sounds/";
        root = GetTempFolder() + "www/";
        fs::create_directories(root + "install");
        fs::copy_file(EXSOUNDS_CAB, root + "install/ExSounds.cab");
        server = std::make_unique<testing::PeerProcess>(
            "/bin/sh", std::vector<std::string>{"-c", "exec \"$0\" \"$@\" 2>&1", ADMINSERVER, "--root", root,
                                                "--port", "0"});
        const auto line = server->readLine();
        ASSERT_TRUE(line && line->rfind("ready port=", 0) == 0) << line.value_or("(nothing)");
        baseUrl = "http://127.0.0.1:" + line->substr(11) + "/install/";
    }

    std::string sounds;
    std::string root;
    std::string baseUrl;
    std::unique_ptr<testing::PeerProcess> server;
};

// The first exercise with its voice missing fetches the cabinet once, into a
// sounds folder made for it; a later missing voice opens no second dialog.
TEST_F(VoiceInstallFromTheCoach, TheFirstMissingVoiceInstallsThemAllOnce) {
    CoachSetup setup;
    SetDefaultPrefs(setup.pref);
    setup.pref.EBAudibleEx = true;
    setup.soundsFolder = sounds;
    setup.installBaseUrl = baseUrl;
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
    setup.installBaseUrl = baseUrl;
    DialogCounter dialogs;
    TfrmStretchPad form(ParseCoachArguments({"Standard", "Demo", "1"}), setup,
                        std::string(TIDEWELL_STAGE_DIR) + "/Addins/");
    form.startExercise(3);
    EXPECT_EQ(dialogs.shown, 0);
    EXPECT_FALSE(fs::exists(sounds));
}

TEST_F(VoiceInstallFromTheCoach, AFailedDownloadClosesTheDialogByItself) {
    for (const std::string& url :
         {baseUrl + "Missing.cab", std::string("http://127.0.0.1:1/install/ExSounds.cab")}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(InstallOnDemand(nullptr, url, sounds + "ExSounds.cab"));
        EXPECT_TRUE(fs::is_directory(sounds));
        EXPECT_TRUE(fs::is_empty(sounds));
    }
}

// Cancel, or closing the dialog by its title bar, stops the download at its next
// report; the dialog then closes and nothing is left.
TEST_F(VoiceInstallFromTheCoach, CancelStopsAStalledDownload) {
    SilentServer silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port) + "/install/ExSounds.cab";
    for (const bool byTitleBar : {false, true}) {
        SCOPED_TRACE(byTitleBar ? "title bar" : "Cancel");
        fs::create_directories(sounds);
        TFrmInstallOnDemand dialog(nullptr, url, sounds + "ExSounds.cab");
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
