/*
 * Runs the console's two dealings with the monitoring agent: a blocking status query, and a start
 * sequence made of timer-driven steps. StartMonitor picks the agent file and goes to tryStart, or
 * straight to settle when the agent's window already exists or the file is missing. tryStart
 * repeats until the window shows or the tries run out, and then settle, tellStarted and finish
 * follow. One timer serves every step: wait stores the next step in next_, and the timeout handler
 * stops the timer and calls that step.
 */
#include "console/core/break_reminder_ctrl.h"

#include <filesystem>

#include "lib/files.h"
#include "lib/logger.h"
#include "platform/message_bus.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

constexpr int kStartAttempts = 20;
constexpr std::chrono::milliseconds kStartPause = 2000ms;
constexpr std::chrono::milliseconds kSettlePause = 2000ms;
constexpr std::chrono::milliseconds kFinalPause = 500ms;

void trace(const std::string& line) {
    TLogger::Trace(line);
}

platform::WindowHandle agentWindow() {
    return platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
}

}  // namespace

AgentHost DefaultAgentHost(TimerFactory makeTimer) {
    return AgentHost{GetAppPath(), std::move(makeTimer),
                     [](const std::string& program) { return platform::startProcess(program, {}); },
                     kAgentCommandTimeout};
}

TBreakReminderCTRL::TBreakReminderCTRL(AgentHost host) : host_(std::move(host)), timer_(host_.makeTimer()) {
    // The timer is stopped first so that each wait fires once; the step may start it again through
    // wait.
    timer_->onTimeout = [this] {
        timer_->stop();
        (this->*next_)();
    };
}

TBreakReminderCTRL::~TBreakReminderCTRL() = default;

bool TBreakReminderCTRL::IsMonitorRunning() const {
    if (agentWindow() == 0) return false;
    platform::LResult reply = 0;
    // Looked up again: the window may have gone since.
    const bool sent = platform::SendMessageTimeout(agentWindow(), WM_AGENTCOMMAND, kAgentStatusQuery, 1,
                                                   platform::SMTO_ABORTIFHUNG, host_.commandTimeout, &reply);
    trace("Status returned " + std::to_string(sent ? 1 : 0) + " ires = " + std::to_string(reply));
    return (reply | kAgentMonitoringBit) == reply;
}

void TBreakReminderCTRL::StartMonitor(std::function<void()> finished) {
    // The callback is queued before the starting_ check, so a request made while a start runs only
    // adds its callback.
    if (finished) finished_.push_back(std::move(finished));
    if (starting_) return;
    starting_ = true;

    std::string folder = host_.programFolder;
    // When an Addins/ subfolder exists, the agent file is looked for there instead of in the
    // program folder.
    if (DirExists(folder + "Addins/")) folder += "Addins/";
    program_ = folder + kAgentFileName;
    attempts_ = 0;
    if (agentWindow() == 0) {
        trace(program_);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(program_, ignored)) {
            tryStart();
            return;
        }
    }
    settle();
}

void TBreakReminderCTRL::tryStart() {
    // After 20 tries, about 40 seconds of pauses, the sequence goes on to settle anyway, so the
    // callbacks still run even if the window never showed.
    if (attempts_ == kStartAttempts || agentWindow() != 0) {
        settle();
        return;
    }
    ++attempts_;
    if (startedAgent_ != nullptr && startedAgent_->isRunning()) {
        trace("Monitor still starting : " + std::string(kAgentFileName));
    } else {
        trace("Starting monitor : " + std::string(kAgentFileName));
        startedAgent_ = host_.launch(program_);
    }
    wait(kStartPause, &TBreakReminderCTRL::tryStart);
}

void TBreakReminderCTRL::settle() {
    wait(kSettlePause, &TBreakReminderCTRL::tellStarted);
}

void TBreakReminderCTRL::tellStarted() {
    const platform::WindowHandle window = agentWindow();
    trace("Sending message : " + std::string(kAgentWindowCaption));
    platform::LResult reply = 0;
    // The reply is only traced; finish follows whatever the send returns.
    const bool sent = platform::SendMessageTimeout(window, WM_AGENTCOMMAND, kAgentStarted, 0,
                                                   platform::SMTO_ABORTIFHUNG, host_.commandTimeout, &reply);
    trace("Sending message returned " + std::to_string(sent ? 1 : 0) + " ires = " + std::to_string(reply));
    wait(kFinalPause, &TBreakReminderCTRL::finish);
}

void TBreakReminderCTRL::finish() {
    starting_ = false;
    // A Finished may ask for another start; it then collects its own callers.
    const std::vector<std::function<void()>> finished = std::move(finished_);
    // The moved-from vector is cleared so that new callers are collected in an empty list.
    finished_.clear();
    for (const auto& call : finished)
        call();
}

void TBreakReminderCTRL::wait(std::chrono::milliseconds pause, void (TBreakReminderCTRL::*next)()) {
    next_ = next;
    timer_->start(pause);
}

}  // namespace tw
