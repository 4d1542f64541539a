#include "agent/agent_program.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "agent/core/activity_script.h"
#include "agent/core/agent_commands.h"
#include "agent/core/agent_log.h"
#include "agent/core/agent_monitor.h"
#include "agent/core/agent_window.h"
#include "agent/core/break_log_file.h"
#include "agent/core/child_output.h"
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
#include "platform/termination_signals.h"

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

// The script's activity in a simulation that has one, else the display's; on a
// display that measures none, every second counts as active. Own holds a source the
// session does not.
ActivitySource& chooseActivity(const AgentOptions& options, DisplaySession& display, const AgentClock& clock,
                               std::unique_ptr<ActivitySource>& own) {
    if (options.script) {
        own = std::make_unique<ScriptedActivity>(*options.script);
        return *own;
    }
    if (ActivitySource* source = display.activity(clock)) return *source;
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

// Where the settings come from (or why the settings document cannot be used) and
// what the cycles are.
std::string settingsInUse(const BreakSettings& settings, const std::string& settingsText) {
    const auto every = [&](BreakKind kind, const char* name, const char* off) {
        const CycleSettings& cycle = settings.cycle(kind);
        return cycle.enabled ? std::string(name) + " every " + DurationText(cycle.timings.cycle) : off;
    };
    return settingsText + "; " + every(BreakKind::MicroPause, "a micropause", "no micropauses") + ", " +
           every(BreakKind::ExerciseBreak, "an exercise break", "no exercise breaks") + ".";
}

// One line: where activity and settings come from and what the cycles are.
std::string startLine(const AgentOptions& options, const ActivitySource& source,
                      const BreakSettings& settings, const std::string& settingsText) {
    std::string line = "Tapline Monitor started: activity from " + std::string(source.name()) + "; " +
                       settingsInUse(settings, settingsText);
    if (options.speed || options.script) {
        line += " Simulation, " + std::to_string(static_cast<long long>(options.speed.value_or(1.0))) +
                " times real time, from " +
                FormatDateTime("yyyy-mm-dd hh:nn:ss", options.startTime.value_or(Now())) + ".";
    }
    return line;
}

// The agent's last line in its log, saying Why it ended.
std::string endLine(const std::string& why) {
    return std::string(kAgentWindowCaption) + " ended: " + why + ".";
}

// Why the agent ends, for its last line; 0: a signal that could not be read.
std::string signalEnding(int signal) {
    const char* name = signal != 0 ? sigabbrev_np(signal) : nullptr;
    return name != nullptr ? std::string("signal SIG") + name : "a signal";
}

}  // namespace

int SendAgentCommand(const AgentOptions& options) {
    const bool suspend = options.action == AgentOptions::Action::Suspend;
    const TDateTime now = Now();
    const TDateTime until = now + options.suspendMinutes / (24.0 * 60.0);
    const std::string done = suspend ? SuspensionSentence(until, now) : "Reminders are resumed";
    const platform::WindowHandle agent = FindRunningAgent();
    if (agent != 0) {
        platform::LResult reply = 0;
        const bool sent = platform::SendMessageTimeout(
            agent, WM_AGENTCOMMAND, suspend ? kAgentSuspend : kAgentResume,
            suspend ? options.suspendMinutes : 0, platform::SMTO_ABORTIFHUNG, kAgentCommandTimeout, &reply);
        if (!sent || reply != 1) {
            std::fprintf(stderr, "mon_tlm.dll: the agent did not take the command%s%s.\n", sent ? "" : ": ",
                         sent ? "" : platform::lastBusError().c_str());
            return 1;
        }
        std::printf("%s.\n", done.c_str());
        return 0;
    }
    // No agent runs: the next one finds the suspension in the user key.
    TQRClientSettings settings;
    settings.Load(false);
    RegistrySuspendStore store(settings);
    if (!store.save(suspend ? std::optional<TDateTime>(until) : std::nullopt)) {
        std::fprintf(stderr, "mon_tlm.dll: the suspension could not be stored in the user settings. %s\n",
                     platform::lastHiveError().c_str());
        return 1;
    }
    std::printf("%s; the agent is not running, so this applies when it starts.\n", done.c_str());
    return 0;
}

namespace {

TQRClientSettings loadedClientSettings() {
    TQRClientSettings settings;
    settings.Load(false);
    return settings;
}

// What is wrong with the settings document, as the start line, the trace and the tray tell it.
std::string settingsProblem(const SettingsReading& reading, const char* consequence) {
    if (reading.problem.empty()) return {};
    return reading.problem + (reading.settings ? "" : consequence);
}

// The running agent: what it is made of, in the order it is built.
class Agent {
  public:
    Agent(const AgentOptions& options, std::unique_ptr<WindowEndpoint> endpoint,
          std::unique_ptr<DisplaySession> display, AgentLog& output)
        : options_(options),
          output_(output),
          endpoint_(std::move(endpoint)),
          settings_(loadedClientSettings()),
          folders_(agentFolders()),
          clock_(makeClock(options)),
          display_(std::move(display)),
          activity_(chooseActivity(options, *display_, *clock_, ownActivity_)),
          console_(endpoint_->handle()),
          popups_(endpoint_->handle(), folders_.addins),
          log_([this] { return settings_.DataPath; }, [this] { return clock_->wallTime(clock_->now()); }),
          suspension_(settings_),
          reading_(ReadSettingsDocument(settings_.DataPath)),
          settingsProblem_(settingsProblem(reading_, ", so the defaults apply")),
          monitor_(*clock_, activity_, MonitorPorts{console_, popups_, log_, suspension_},
                   reading_.settings.value_or(BreakSettings{})),
          window_(monitor_, console_, popups_,
                  AgentActions{[this] { reloadSettings(); }, [this] { end("asked to close"); }}) {
        endpoint_->setHandler([this](const platform::Message& message) { return window_.handle(message); });
        // Without its display the agent would run blind: it ends, but not before the
        // console and the pop-up have heard that monitoring stopped.
        display_->onLost([this] {
            stopMonitoring();
            output_.write(endLine("its display " + display_->name() + " has gone"));
        });
        display_->showTray([this](TrayCommand command) { runTrayCommand(command); },
                           [this] { return trayStatus(); });
    }

    int run(int signalFd) {
        log_.checkNow();
        monitor_.start();
        console_.announceStarted();
        if (!settingsProblem_.empty()) TLogger::Trace("[AGENT] " + settingsProblem_);
        std::string line = startLine(options_, activity_, monitor_.settings(),
                                     settingsProblem_.empty() ? reading_.source : settingsProblem_);
        if (const auto notice = log_.takeNotice()) line += " " + *notice;
        output_.write(line);
        takeOutput();
        while (ending_.empty() && waitAndDispatch(signalFd)) {
            if (const auto notice = log_.takeNotice()) output_.write("mon_tlm.dll: " + *notice);
            output_.keepBounded();
        }
        stopMonitoring();
        output_.write(endLine(ending_));
        return 0;
    }

  private:
    // Whoever started the agent hears where its output goes from now on.
    void takeOutput() {
        if (!output_.problem().empty()) {
            std::fprintf(stderr, "mon_tlm.dll: no log (%s); its output goes to standard error.\n",
                         output_.problem().c_str());
            return;
        }
        std::fprintf(stderr, "mon_tlm.dll: further output goes to %s.\n", output_.path().c_str());
        output_.takeOutput();
    }

    void reloadSettings() {
        reading_ = ReadSettingsDocument(settings_.DataPath);
        if (reading_.settings) monitor_.applySettings(*reading_.settings);
        settingsProblem_ = settingsProblem(reading_, ", so the settings read before stay");
        if (!settingsProblem_.empty()) TLogger::Trace("[AGENT] " + settingsProblem_);
        output_.write("Settings read again: " + settingsInUse(monitor_.settings(), settingsProblem_.empty()
                                                                                       ? reading_.source
                                                                                       : settingsProblem_));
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
            case TrayCommand::OpenConsole:
                openConsole();
                break;
            case TrayCommand::Quit:
                end("Quit chosen from its tray icon");
                break;
        }
    }

    // The person chose it from the menu: a console that runs comes to the front (a
    // second one would end unseen); when it cannot start, the person hears why.
    void openConsole() {
        if (console_.bringConsoleToFront()) return;
        const std::string program = folders_.program + "Deskwise";
        platform::StartError error;
        if (::access(program.c_str(), F_OK) != 0) {
            error.message =
                "Deskwise cannot be opened: it is not installed here (there is no " + program + ").";
        } else if (!StartWithoutOutput(program, {}, &error)) {
            error.message = "Deskwise cannot be opened. " + error.message + ".";
        } else {
            return;
        }
        TLogger::Trace("[AGENT] " + error.message);
        display_->tell(error.message);
    }

    // The tray's tooltip: what the agent is doing, and anything wrong with its settings.
    std::vector<std::string> trayStatus() const {
        std::vector<std::string> lines{kAgentWindowCaption};
        if (const auto until = monitor_.suspendedUntil()) {
            lines.push_back(SuspensionSentence(*until, clock_->wallTime(clock_->now())) + ".");
        } else {
            lines.push_back("Watching for keyboard and mouse activity.");
            for (const BreakKind kind : {BreakKind::MicroPause, BreakKind::ExerciseBreak})
                lines.push_back(
                    CycleText(kind, monitor_.cycle(kind), monitor_.settings().cycle(kind).enabled));
        }
        if (!settingsProblem_.empty()) lines.push_back("Settings: " + settingsProblem_ + ".");
        if (const std::string notice = log_.notice(); !notice.empty()) lines.push_back(notice);
        return lines;
    }

    // The loop ends after this turn; Why goes into the last line of the log.
    void end(const std::string& why) {
        if (ending_.empty()) ending_ = why;
    }

    // The log keeps no record back, the open pop-up closes, the console hears the end.
    void stopMonitoring() {
        if (!log_.flush())
            output_.write("mon_tlm.dll: " + std::to_string(log_.pending()) +
                          " break records could not be written to the log.");
        popups_.agentEnding();
        console_.announceStopped();
    }

    // One turn of the loop: the seconds that passed, then whatever comes first of
    // the next due second, a message, display events or a signal. False for a signal.
    bool waitAndDispatch(int signalFd) {
        monitor_.advance();
        display_->setSuspended(monitor_.suspendedUntil().has_value());
        int timeout = pollTimeout(*clock_, monitor_.nextWake());
        if (const auto due = display_->dueIn()) timeout = std::min(timeout, static_cast<int>(due->count()));
        if (display_->pending()) timeout = 0;
        pollfd ready[4] = {{platform::messageWakeFd(), POLLIN, 0},
                           {signalFd, POLLIN, 0},
                           {display_->fd(), POLLIN, 0},
                           {display_->activityFd(), POLLIN, 0}};
        if (poll(ready, 4, timeout) < 0 && errno != EINTR) {
            end(std::string("its loop failed: ") + std::strerror(errno));
            return false;
        }
        if (ready[1].revents != 0) {
            const std::optional<int> signal = platform::takeTerminationSignal(signalFd);
            if (signal) TLogger::Trace("[AGENT] Signal " + std::to_string(*signal));
            end(signalEnding(signal.value_or(0)));
            return false;
        }
        // Only what woke the loop is served: each look costs a system call, and under
        // constant input the loop turns at least once a second.
        if (ready[2].revents != 0 || display_->pending()) display_->dispatch();
        if (ready[3].revents != 0) display_->activityDispatch();
        if (ready[0].revents != 0) platform::DispatchMessages();
        return true;
    }

    const AgentOptions& options_;
    AgentLog& output_;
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
    SettingsReading reading_;
    std::string settingsProblem_;  // shown in the tray until the document is mended
    AgentMonitor monitor_;
    AgentWindow window_;
    std::string ending_;  // why the agent ends, once it must
};

}  // namespace

int RunAgent(const AgentOptions& options, int signalFd) {
    AgentLog output;
    std::string problem;
    auto display = DisplaySession::open(&problem);
    if (!display) {
        output.write("mon_tlm.dll: cannot watch the keyboard and mouse: " + problem + ".");
        return 1;
    }
    platform::NamedMutex::Failure failure{};
    const auto instance = platform::NamedMutex::acquire(kAgentMutexName, &failure, &problem);
    if (!instance) {
        if (failure == platform::NamedMutex::Failure::heldElsewhere) {
            output.write("mon_tlm.dll: Tapline Monitor is already running.");
            return 0;
        }
        output.write("mon_tlm.dll: " + problem);
        return 1;
    }
    auto endpoint = WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption, {}, &problem);
    if (!endpoint) {
        output.write("mon_tlm.dll: " + problem);
        return 1;
    }
    Agent agent(options, std::move(endpoint), std::move(display), output);
    return agent.run(signalFd);
}

}  // namespace tw
