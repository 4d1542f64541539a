#include "agent/agent_program.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "agent/core/activity_script.h"
#include "agent/core/agent_commands.h"
#include "agent/core/agent_monitor.h"
#include "agent/core/agent_window.h"
#include "agent/core/break_log_file.h"
#include "agent/core/console_link.h"
#include "agent/core/popup_launcher.h"
#include "agent/core/running_agent.h"
#include "agent/core/status_texts.h"
#include "agent/core/suspend_registry.h"
#include "agent/x11/display_session.h"
#include "lib/client_settings.h"
#include "lib/date_text.h"
#include "lib/files.h"
#include "lib/logger.h"
#include "lib/strings.h"
#include "platform/hive_store.h"
#include "platform/named_mutex.h"

namespace tw {

namespace {

using platform::WindowEndpoint;

// Waits longer than this are cut short, so that a change of the system's date and
// time is noticed within the hour.
constexpr std::chrono::milliseconds kLongestWait{3600 * 1000};

struct AgentFolders {
    std::string program;  // the suite's program folder, with '/'
    std::string addins;   // its Addins folder, with '/'
};

// The agent lives in the Addins folder; started from the program folder itself it
// still finds the pop-ups beside it in Addins.
AgentFolders agentFolders() {
    const std::string installation = GetInstallationPath();
    return {installation, installation + "Addins/"};
}

// The script's activity in a simulation that has one, else the display's; with
// neither, every second counts as active. Own holds a source the session does not.
ActivitySource& chooseActivity(const AgentOptions& options, DisplaySession* display, const AgentClock& clock,
                               std::unique_ptr<ActivitySource>& own) {
    if (options.script) {
        own = std::make_unique<ScriptedActivity>(*options.script);
        return *own;
    }
    if (display != nullptr) {
        if (ActivitySource* source = display->activity(clock)) return *source;
    }
    own = std::make_unique<AlwaysActive>();
    return *own;
}

std::unique_ptr<AgentClock> makeClock(const AgentOptions& options) {
    if (!options.speed && !options.script) return std::make_unique<RealClock>();
    return std::make_unique<SimulatedClock>(options.speed.value_or(1.0), options.startTime.value_or(Now()));
}

int pollTimeout(const AgentClock& clock, AgentMillis wake) {
    if (wake == AgentMonitor::kNever) return static_cast<int>(kLongestWait.count());
    return static_cast<int>(std::min(clock.realDelay(wake - clock.now()), kLongestWait).count());
}

std::string startLine(const AgentOptions& options, const ActivitySource& source,
                      const BreakSettings& settings) {
    std::string line = "Tapline Monitor started: activity from " + std::string(source.name()) +
                       "; a micropause every " + DurationText(settings.microPause.timings.cycle) +
                       ", an exercise break every " + DurationText(settings.exerciseBreak.timings.cycle) +
                       ".";
    if (options.speed || options.script) {
        line += " Simulation, " + std::to_string(static_cast<long long>(options.speed.value_or(1.0))) +
                " times real time, from " +
                FormatDateTime("yyyy-mm-dd hh:nn:ss", options.startTime.value_or(Now())) + ".";
    }
    return line;
}

}  // namespace

int SendAgentCommand(const AgentOptions& options) {
    const bool suspend = options.action == AgentOptions::Action::Suspend;
    const platform::WindowHandle agent = FindRunningAgent();
    if (agent != 0) {
        platform::LResult reply = 0;
        const bool sent = platform::SendMessageTimeout(
            agent, WM_AGENTCOMMAND, suspend ? kAgentSuspend : kAgentResume,
            suspend ? options.suspendMinutes : 0, platform::SMTO_ABORTIFHUNG, kAgentCommandTimeout, &reply);
        if (!sent || reply != 1) {
            std::fprintf(stderr, "mon_tlm.dll: the agent did not take the command%s%s\n", sent ? "" : ": ",
                         sent ? "" : platform::lastBusError().c_str());
            return 1;
        }
        std::printf(suspend ? "Reminders suspended for %d minutes.\n" : "Reminders resumed.\n",
                    options.suspendMinutes);
        return 0;
    }
    // No agent runs: the next one finds the suspension in the user key.
    TQRClientSettings settings;
    settings.Load(false);
    RegistrySuspendStore store(settings);
    const std::optional<TDateTime> until =
        suspend ? std::optional<TDateTime>(Now() + options.suspendMinutes / (24.0 * 60.0)) : std::nullopt;
    if (!store.save(until)) {
        std::fprintf(stderr, "mon_tlm.dll: the suspension could not be stored. %s\n",
                     platform::lastHiveError().c_str());
        return 1;
    }
    std::printf("The agent is not running. %s\n",
                until ? (SuspendedText(*until) + " when it starts.").c_str() : "Reminders resumed.");
    return 0;
}

namespace {

TQRClientSettings loadedClientSettings() {
    TQRClientSettings settings;
    settings.Load(false);
    return settings;
}

BreakSettings startSettings(const TQRClientSettings& settings) {
    std::string message;
    BreakSettings loaded = LoadBreakSettings(settings.DataPath, &message).value_or(BreakSettings{});
    if (!message.empty()) TLogger::Trace("[AGENT] " + message);
    return loaded;
}

// The running agent: what it is made of, in the order it is built.
class Agent {
  public:
    Agent(const AgentOptions& options, std::unique_ptr<WindowEndpoint> endpoint)
        : options_(options),
          endpoint_(std::move(endpoint)),
          settings_(loadedClientSettings()),
          folders_(agentFolders()),
          clock_(makeClock(options)),
          // Losing the display ends the agent (the session is over), but not before
          // the console and the pop-up have heard that monitoring stopped.
          display_(DisplaySession::open([this] { stopMonitoring(); })),
          activity_(chooseActivity(options, display_.get(), *clock_, ownActivity_)),
          console_(endpoint_->handle()),
          popups_(endpoint_->handle(), folders_.addins),
          log_([this] { return settings_.DataPath; }, [this] { return clock_->wallTime(clock_->now()); }),
          suspension_(settings_),
          monitor_(*clock_, activity_, MonitorPorts{console_, popups_, log_, suspension_},
                   startSettings(settings_)),
          window_(monitor_, console_, popups_,
                  AgentActions{[this] { reloadSettings(); }, [this] { running_ = false; }}) {
        endpoint_->setHandler([this](const platform::Message& message) { return window_.handle(message); });
        if (display_) display_->showTray([this](TrayCommand command) { runTrayCommand(command); });
    }

    int run(int signalFd) {
        log_.checkNow();
        monitor_.start();
        console_.announceStarted();
        std::string line = startLine(options_, activity_, monitor_.settings());
        if (const auto notice = log_.takeNotice()) line += " " + *notice;
        std::fprintf(stderr, "%s\n", line.c_str());
        while (running_ && waitAndDispatch(signalFd)) {
            if (const auto notice = log_.takeNotice())
                std::fprintf(stderr, "mon_tlm.dll: %s\n", notice->c_str());
        }
        stopMonitoring();
        return 0;
    }

  private:
    void reloadSettings() {
        std::string note;
        if (const auto loaded = LoadBreakSettings(settings_.DataPath, &note)) monitor_.applySettings(*loaded);
        if (!note.empty()) TLogger::Trace("[AGENT] " + note);
        console_.settingsReloaded();
    }

    void runTrayCommand(TrayCommand command) {
        switch (command) {
            case TrayCommand::SuspendHour:
                monitor_.suspendFor(60);
                break;
            case TrayCommand::Resume:
                monitor_.resume();
                break;
            case TrayCommand::OpenConsole: {
                platform::StartError error;
                if (!platform::startProcess(folders_.program + "Deskwise", {}, &error))
                    TLogger::Trace("[AGENT] " + error.message);
                break;
            }
            case TrayCommand::Quit:
                running_ = false;
                break;
        }
    }

    // The log keeps no record back; the console and the open pop-up hear the end.
    void stopMonitoring() {
        if (!log_.flush())
            std::fprintf(stderr, "mon_tlm.dll: %zu break records could not be written to the log.\n",
                         log_.pending());
        popups_.monitoringStopped();
        console_.announceStopped();
    }

    // One turn of the loop: the seconds that passed, then whatever comes first of
    // the next due second, a message, display events or a signal. False for a signal.
    bool waitAndDispatch(int signalFd) {
        monitor_.advance();
        if (display_) display_->setSuspended(monitor_.suspendedUntil().has_value());
        int timeout = pollTimeout(*clock_, monitor_.nextWake());
        if (display_ && display_->pending()) timeout = 0;
        pollfd ready[3] = {{platform::messageWakeFd(), POLLIN, 0},
                           {signalFd, POLLIN, 0},
                           {display_ ? display_->fd() : -1, POLLIN, 0}};
        if (poll(ready, 3, timeout) < 0 && errno != EINTR) return false;
        if (ready[1].revents != 0) {
            signalfd_siginfo signal{};
            if (read(signalFd, &signal, sizeof signal) > 0)
                TLogger::Trace("[AGENT] Signal " + std::to_string(signal.ssi_signo));
            return false;
        }
        if (display_) display_->dispatch();
        platform::DispatchMessages();
        return true;
    }

    const AgentOptions& options_;
    std::unique_ptr<WindowEndpoint> endpoint_;
    TQRClientSettings settings_;
    AgentFolders folders_;
    std::unique_ptr<AgentClock> clock_;
    std::unique_ptr<DisplaySession> display_;
    std::unique_ptr<ActivitySource> ownActivity_;  // declared before the reference to it
    ActivitySource& activity_;
    ConsoleLink console_;
    PopupLauncher popups_;
    BreakLogFile log_;
    RegistrySuspendStore suspension_;
    AgentMonitor monitor_;
    AgentWindow window_;
    bool running_ = true;
};

}  // namespace

int RunAgent(const AgentOptions& options, int signalFd) {
    platform::NamedMutex::Failure failure{};
    std::string error;
    const auto instance = platform::NamedMutex::acquire(kAgentMutexName, &failure, &error);
    if (!instance) {
        if (failure == platform::NamedMutex::Failure::heldElsewhere) {
            std::fprintf(stderr, "mon_tlm.dll: Tapline Monitor is already running.\n");
            return 0;
        }
        std::fprintf(stderr, "mon_tlm.dll: %s\n", error.c_str());
        return 1;
    }
    auto endpoint = WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption, {}, &error);
    if (!endpoint) {
        std::fprintf(stderr, "mon_tlm.dll: %s\n", error.c_str());
        return 1;
    }
    Agent agent(options, std::move(endpoint));
    return agent.run(signalFd);
}

}  // namespace tw
