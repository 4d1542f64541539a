#include "agent/core/popup_launcher.h"

#include "lib/break_monitor_protocol.h"
#include "lib/logger.h"

namespace tw {

namespace {

constexpr const char* kReminderProgram = "Pausebell.dll";
constexpr const char* kCoachProgram = "Stretchpad.dll";
// When the agent ends, the most it waits for the pop-up to answer its close and to end.
constexpr std::chrono::milliseconds kEndingPatience{50};

}  // namespace

PopupLauncher::PopupLauncher(platform::WindowHandle agent, std::string addinsFolder, ProgramStarter start)
    : agent_(agent),
      folder_(std::move(addinsFolder)),
      start_(std::move(start)),
      msgReminderStatus_(platform::RegisterWindowMessage(kMsgReminderStatusName)) {
    if (!start_) {
        start_ = [this](const std::string& program, const std::vector<std::string>& arguments) {
            platform::StartError error;
            auto child = output_.start(program, arguments, &error);
            if (!child) TLogger::Trace("[AGENT] " + error.message);
            return child;
        };
    }
}

std::shared_ptr<platform::ChildProcess> PopupLauncher::start(const std::string& file,
                                                             const std::vector<std::string>& args) {
    std::string line = folder_ + file;
    for (const std::string& arg : args)
        line += " " + arg;
    TLogger::Trace("[AGENT] Starting " + line);
    return start_(folder_ + file, args);
}

bool PopupLauncher::showReminder(BreakKind kind) {
    // The pop-up lets one copy run at a time; the new one waits a moment for the
    // closing one to end, so the agent's loop need not.
    closeReminder();
    child_ = start(kReminderProgram, {std::to_string(agent_), std::to_string(static_cast<int>(kind))});
    return child_ != nullptr;
}

bool PopupLauncher::startCoach(CoachMode mode, const std::string& style) {
    if (coach_ && coach_->isRunning()) {
        TLogger::Trace("[AGENT] The exercise coach still runs");
        return true;
    }
    coach_ = start(kCoachProgram, {style, CoachModeWord(mode), "1"});
    return coach_ != nullptr;
}

void PopupLauncher::reminderStatus(platform::WParam code, platform::LParam value) {
    if (code == kReminderInactivity) progress_ = value;
    if (window_ != 0 && !platform::PostMessage(window_, msgReminderStatus_, code, value)) {
        // Gone or no longer reading: every further message would only wait in vain.
        TLogger::Trace("[AGENT] The reminder does not take messages: " + platform::lastBusError());
        window_ = 0;
    }
}

void PopupLauncher::closeReminder() {
    close(kPopupCloseTimeout);
}

bool PopupLauncher::reminderOpen() const {
    return child_ && child_->isRunning();
}

void PopupLauncher::close(std::chrono::milliseconds patience) {
    bool closed = false;
    if (window_ != 0) {
        closed = platform::SendMessageTimeout(window_, platform::WM_CLOSE, 0, 0,
                                              platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG, patience);
        if (!closed) TLogger::Trace("[AGENT] The reminder did not close: " + platform::lastBusError());
    }
    if (!closed && child_) {
        // No window to close, or it does not answer: end the process we started,
        // or it would keep the next reminder from starting.
        child_->terminate();
    }
    child_.reset();
    window_ = 0;
    progress_.reset();
}

void PopupLauncher::registered(platform::WindowHandle popup) {
    if (!child_ || !child_->isRunning() || window_ != 0) {
        TLogger::Trace("[AGENT] Ignored a pop-up window the agent did not start: " + std::to_string(popup));
        return;
    }
    window_ = popup;
    if (progress_) platform::PostMessage(window_, msgReminderStatus_, kReminderInactivity, *progress_);
}

void PopupLauncher::forgotten(platform::WindowHandle popup) {
    if (popup == window_) window_ = 0;
}

void PopupLauncher::agentEnding() {
    if (window_ != 0) platform::PostMessage(window_, msgReminderStatus_, kReminderMonitorStopped, 0);
    const auto child = child_;
    close(kEndingPatience);
    if (child) child->waitForExit(kEndingPatience);
    // An enforced coach has no way out until its break ends, a maximised one covers
    // the screen; either ends on SIGTERM without starting itself again.
    if (coach_) {
        coach_->terminate();
        coach_->waitForExit(kEndingPatience);
    }
    coach_.reset();
    output_.stop();
}

}  // namespace tw
