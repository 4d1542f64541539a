// Photographs the exercise coach as people see it: starts the staged Stretchpad on a
// display (run it under Xvfb) in a demo from the reminder, a normal break with the
// line drawings, an enforced break on the whole screen, while it installs its voice
// files and when it cannot have them; and has the staged agent start it for the
// reminder style "Show excersies", in its window and on the whole screen. Saves
// each picture:
//   coach-screenshots <staged program folder> <output folder>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QScreen>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "platform/message_bus.h"
#include "platform/process.h"
#include "tools/screenshot-kit/screenshot_kit.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

// Where the coach's missing voices come from: nowhere, as none are missing or
// spoken; a server that sends part of them and stalls; no server at the address.
enum class VoiceServer { None, Stalling, Unreachable };

struct Shot {
    const char* file;
    // The coach's command line; empty: the agent starts it at an exercise break.
    std::vector<std::string> arguments;
    const char* pictures;  // the setting MMPictureType
    const char* exerciseIndex;
    VoiceServer voices;  // other than None: spoken instructions on, none installed
    bool wholeScreen;
    const char* closeOnCycleEnd = "1";  // EBCloseOnCycleEnd, which the agent's coach follows
};

const Shot kShots[] = {
    {"stretchpad-demo-photos.png", {"Standard", "Demo", "1", "40"}, "Photos", "1", VoiceServer::None, false},
    {"stretchpad-normal-drawings.png",
     {"NoActor", "normal", "1", "70"},
     "Drawings",
     "3",
     VoiceServer::None,
     false},
    // Five seconds before its end.
    {"stretchpad-enforced.png", {"NoActor", "enforced", "1", "115"}, "Photos", "10", VoiceServer::None, true},
    {"stretchpad-install.png", {"Standard", "Demo", "1", "40"}, "Photos", "2", VoiceServer::Stalling, false},
    {"stretchpad-install-failed.png",
     {"Standard", "Demo", "1", "40"},
     "Photos",
     "2",
     VoiceServer::Unreachable,
     false},
    {"stretchpad-normal-by-agent.png", {}, "Photos", "4", VoiceServer::None, false, "1"},
    {"stretchpad-maximised-by-agent.png", {}, "Drawings", "6", VoiceServer::None, true, "0"},
};

// A port no server listens on.
constexpr int kNoServerPort = 1;

// How much of the screen's middle a windowed picture shows.
constexpr QSize kMiddle(760, 600);

// An install server that answers slowly: the headers and part of the cabinet, then
// nothing more until it is stopped, so that the dialog stands still mid-download.
class TrickleServer {
  public:
    TrickleServer() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 4);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char request[2048];
            [[maybe_unused]] const ssize_t got = read(client, request, sizeof request);
            const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 5500000\r\n\r\n";
            [[maybe_unused]] ssize_t sent = write(client, head.data(), head.size());
            const std::string part(2300000, '\0');
            sent = write(client, part.data(), part.size());
            while (!stop_)
                std::this_thread::sleep_for(20ms);
            close(client);
        });
    }
    ~TrickleServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int port = 0;

  private:
    int fd_ = -1;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

void prepareUser(const std::string& root, const Shot& shot, int installPort) {
    std::ofstream document(MakeFreshUser(root) + "10207.xml");
    document << "<Root><MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
                "<MPWarningPeriod>15</MPWarningPeriod><EBCycleLength>30</EBCycleLength><EBRestDuration>2</"
                "EBRestDuration><EBWarningPeriod>5</EBWarningPeriod><MPEnabled>0</MPEnabled><EBReminderStyle>"
             << (shot.arguments.empty() ? "ShowEx" : "NoActor") << "</EBReminderStyle><EBCloseOnCycleEnd>"
             << shot.closeOnCycleEnd << "</EBCloseOnCycleEnd><MMPictureType>" << shot.pictures
             << "</MMPictureType><DescExAudibly>" << (shot.voices != VoiceServer::None ? "-1" : "0")
             << "</DescExAudibly>";
    for (const char* exercise : {"Wrist", "Squeeze", "Circles", "Chin", "Posture", "Horizontal", "Vertical",
                                 "Extension", "Curls", "Turns", "Shakes"})
        document << "<" << exercise << ">-1</" << exercise << ">";
    document << "</Root>";
    TQRClientSettings settings;
    settings.Load(false);
    settings.WriteValue("ExerciseIndex", std::string(shot.exerciseIndex));
    settings.WriteValue(kAdminServerValue, std::string("127.0.0.1"));
    settings.WriteValue(kAdminReportPortValue, std::to_string(installPort));
}

// Starts the staged agent and has it bring the exercise break at once.
std::shared_ptr<platform::ChildProcess> agentAtAnExerciseBreak(const std::string& stage) {
    platform::StartError error;
    auto agent = platform::startProcess(stage + "/Addins/mon_tlm.dll",
                                        {"--simulate", "30", "--activity", "active"}, &error);
    if (!agent) {
        std::fprintf(stderr, "coach-screenshots: %s\n", error.message.c_str());
        return nullptr;
    }
    platform::WindowHandle window = 0;
    if (!RunUntil(
            [&] { return (window = platform::FindWindow(kAgentWindowClass, kAgentWindowCaption)) != 0; })) {
        std::fprintf(stderr, "coach-screenshots: the agent did not open its window\n");
        return nullptr;
    }
    platform::PostMessage(window, platform::RegisterWindowMessage(kMsgBreakControlName),
                          kControlForceExerciseBreak, kCycleWarning);
    return agent;
}

bool photograph(const Shot& shot, const std::string& stage, const std::string& output,
                const std::string& root) {
    TrickleServer server;
    prepareUser(root, shot, shot.voices == VoiceServer::Unreachable ? kNoServerPort : server.port);
    // The agent's coach is ended with the agent.
    std::shared_ptr<platform::ChildProcess> coach;
    if (shot.arguments.empty()) {
        coach = agentAtAnExerciseBreak(stage);
    } else {
        platform::StartError error;
        coach = platform::startProcess(stage + "/Addins/Stretchpad.dll", shot.arguments, &error);
        if (!coach) std::fprintf(stderr, "coach-screenshots: %s\n", error.message.c_str());
    }
    if (!coach) return false;
    const auto coachWindow = [] { return platform::FindWindow("TfrmStretchPad", std::nullopt); };
    if (!RunUntil([&] { return coachWindow() != 0; })) {
        std::fprintf(stderr, "coach-screenshots: Stretchpad did not open its window\n");
        return false;
    }
    // The first exercise comes after a second; its frames run a while.
    RunFor(3200ms);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect all = screen->geometry();
    const QRect middle(all.center() - QPoint(kMiddle.width() / 2, kMiddle.height() / 2), kMiddle);
    const QRect area = shot.wholeScreen ? all : middle;
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    // A signal ends the coach whatever it shows, an open dialog included, and the
    // agent with its coach.
    coach->terminate();
    coach->waitForExit(10s);
    RunUntil([&] { return coachWindow() == 0; });
    return SavePicture(picture, output + "/" + shot.file);
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
    return tw::RunStagedShotsTool(argc, argv, tw::kShots, tw::photograph);
}
