#include "console/core/break_cycle_monitor.h"

#include <algorithm>
#include <limits>

#include "lib/date_text.h"
#include "lib/float_format.h"
#include "lib/logger.h"
#include "lib/numbers.h"

namespace tw {
namespace {

using platform::HWND_BROADCAST;

// A window named by a message parameter; what no 32-bit handle can be names none.
platform::WindowHandle windowOf(platform::LParam value) {
    if (value < 0 || value > std::numeric_limits<platform::WindowHandle>::max()) return 0;
    return static_cast<platform::WindowHandle>(value);
}

}  // namespace

BreakCycleMonitor::BreakCycleMonitor(MonitorView& view, const BreakMessages& messages,
                                     platform::WindowHandle ownWindow, TBreakReminderCTRL& agent,
                                     const TimerFactory& makeTimer)
    : view_(view),
      messages_(messages),
      ownWindow_(ownWindow),
      agent_(agent),
      watchdog_(makeTimer()),
      agentWatch_(makeTimer()) {
    watchdog_->onTimeout = [this] { WatchdogTick(); };
    agentWatch_->onTimeout = [this] { AgentWatchTick(); };
}

void BreakCycleMonitor::Create() {
    ResetDisplay();
    platform::PostMessage(HWND_BROADCAST, messages_.breakControl, kControlAnnouncePage, ownWindow_);
}

void BreakCycleMonitor::Show() {
    ShowSuspendNotice();
    CheckMonitor();
}

void BreakCycleMonitor::HandleBreakMessage(const platform::Message& message) {
    if (message.message == messages_.breakControl) {
        control(message.wParam, message.lParam);
    } else if (message.message == messages_.breakStatus) {
        status(message.wParam, message.lParam);
        // Every status, known or not, shows that the agent is alive.
        watchdog_->start(kWatchdogInterval);
    }
}

void BreakCycleMonitor::control(platform::WParam code, platform::LParam value) {
    switch (code) {
        case kControlRegisterPopup:
            reminderWnd_ = windowOf(value);
            break;
        case kControlForgetPopup:
            if (value >= 0 && windowOf(value) == reminderWnd_) reminderWnd_ = kNoWindow;
            break;
        default:  // the console's own broadcasts come back to it too
            break;
    }
}

void BreakCycleMonitor::status(platform::WParam code, platform::LParam value) {
    switch (code) {
        case kStatusReloadSettings:
            TLogger::Trace("[CONSOLE] Reload Settings");
            break;
        case kStatusMonitorStarted:
            TLogger::Trace("[CONSOLE] Monitor Started:  " + std::to_string(value));
            monitorWnd_ = windowOf(value);
            platform::PostMessage(monitorWnd_, messages_.breakControl, kControlAnnouncePage, ownWindow_);
            watchAgent(monitorWnd_);
            // Started after the page looked, from the tray or a login script: it runs now.
            view_.setWarning({});
            break;
        case kStatusMonitorStopped:
            TLogger::Trace("[CONSOLE] Monitor Stopped");
            // The agent is ending: the warning follows once its window has gone. Asking
            // it now would wait for an answer that does not come.
            if (!agentWatch_->isActive())
                watchAgent(platform::FindWindow(kAgentWindowClass, kAgentWindowCaption));
            ResetDisplay();
            break;
        case kStatusQuery:
            TLogger::Trace("[CONSOLE] Query Received");
            // To every window while no agent is known.
            platform::PostMessage(monitorWnd_, messages_.breakControl, kControlAnnouncePage, ownWindow_);
            break;
        case kStatusMicroPauseBreak:
            setBar(MonitorPanel::MicroPause, MonitorBar::Break, value);
            break;
        case kStatusMicroPauseCycle:
            setBar(MonitorPanel::MicroPause, MonitorBar::Cycle, value);
            break;
        case kStatusExerciseBreakBreak:
            setBar(MonitorPanel::ExerciseBreak, MonitorBar::Break, value);
            break;
        case kStatusExerciseBreakCycle:
            setBar(MonitorPanel::ExerciseBreak, MonitorBar::Cycle, value);
            break;
        default:
            break;
    }
}

void BreakCycleMonitor::setBar(MonitorPanel panel, MonitorBar bar, platform::LParam value) {
    view_.setBar(panel, bar, static_cast<int>(std::clamp<platform::LParam>(value, 0, kMaxPosition)));
}

void BreakCycleMonitor::SetMessage(MonitorPanel panel, std::string_view text) {
    view_.setMessage(panel, std::string(text));
}

void BreakCycleMonitor::watchAgent(platform::WindowHandle agent) {
    watchedAgent_ = agent;
    agentWatch_->start(kAgentWatchInterval);
}

void BreakCycleMonitor::AgentWatchTick() {
    // The page's own window out of reach too means the bus's folder is being made
    // anew, not that the agent went.
    if (platform::IsWindow(watchedAgent_) || !platform::IsWindow(ownWindow_)) return;
    agentWatch_->stop();
    watchedAgent_ = kNoWindow;
    TLogger::Trace("[CONSOLE] Monitor gone");
    agentLost();
}

void BreakCycleMonitor::agentLost() {
    ResetDisplay();
    watchdog_->stop();
    CheckMonitor();
}

void BreakCycleMonitor::WatchdogTick() {
    if (monitorWnd_ == kNoWindow) {
        // Silent since the who-is-there of the last tick.
        agentLost();
    } else {
        // An agent that is still there answers with a new 101.
        monitorWnd_ = kNoWindow;
        platform::PostMessage(HWND_BROADCAST, messages_.breakControl, kControlWhoIsThere, ownWindow_);
    }
    ShowSuspendNotice();
}

void BreakCycleMonitor::CloseReminderWindow() {
    if (reminderWnd_ == kNoWindow) return;
    if (platform::SendMessageTimeout(reminderWnd_, platform::WM_CLOSE, 0, 0,
                                     platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG, kPopupCloseTimeout)) {
        reminderWnd_ = kNoWindow;
    }
}

void BreakCycleMonitor::ResetDisplay() {
    for (const MonitorPanel panel : {MonitorPanel::MicroPause, MonitorPanel::ExerciseBreak}) {
        view_.setMessage(panel, {});
        view_.setBar(panel, MonitorBar::Break, 0);
        view_.setBar(panel, MonitorBar::Cycle, 0);
    }
    monitorWnd_ = kNoWindow;
}

void BreakCycleMonitor::CheckMonitor() {
    view_.setWarning({});
    if (!agent_.IsMonitorRunning()) view_.setWarning(std::string(kAgentWarningHtml));
}

void BreakCycleMonitor::ShowSuspendNotice() {
    const bool suspended = VarToBool(settings_.ReadValue(kSuspendRemindersValue, false)).value_or(false);
    view_.setSuspendNotice({});
    if (!suspended) return;
    const std::string resume =
        VarToStr(settings_.ReadValue(kResumeDateTimeValue, FormatFloat("0.0#######", Now())));
    view_.setSuspendNotice("<B>Reminders suspended until " + FormatDateTime("c", StrToFloatOrZero(resume)) +
                           "</B>");
}

void BreakCycleMonitor::WarningLinkClicked(std::string_view anchor, std::function<void()> done) {
    if (anchor != "1") return;
    agent_.StartMonitor([this, done = std::move(done)] {
        CheckMonitor();
        if (done) done();
    });
}

}  // namespace tw
