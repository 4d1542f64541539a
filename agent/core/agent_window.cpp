/*
 * Routes each message reaching the agent's window to the monitor, the console link, the pop-up
 * launcher or one of the two actions. The two registered message ids are fetched once in the
 * constructor and tested before the command message and WM_CLOSE. Every message not matched
 * returns 0, as WM_CLOSE does after quit runs.
 */
#include "agent/core/agent_window.h"

#include "agent/core/agent_commands.h"
#include "lib/break_monitor_protocol.h"
#include "lib/logger.h"

namespace tw {

namespace {

// Maps the forced-state value of a control message to a cycle state; any other value gives
// nothing, and control then forces nothing.
std::optional<CycleState> forcedState(platform::LParam value) {
    switch (value) {
        case kCycleInitial:
            return CycleState::Initial;
        case kCycleSoon:
            return CycleState::Soon;
        case kCycleWarning:
            return CycleState::Warning;
        case kCycleComplete:
            return CycleState::Complete;
        default:
            return std::nullopt;
    }
}

// A window handle carried in an LParam: only values from 1 up to 0xFFFFFFFF count; zero, negatives
// and anything wider give 0, which the callers treat as no window.
platform::WindowHandle windowOf(platform::LParam value) {
    return value > 0 && value <= 0xFFFFFFFF ? static_cast<platform::WindowHandle>(value) : 0;
}

}  // namespace

AgentWindow::AgentWindow(AgentMonitor& monitor, ConsoleLink& console, PopupLauncher& popups,
                         AgentActions actions)
    : monitor_(monitor),
      console_(console),
      popups_(popups),
      actions_(std::move(actions)),
      msgBreakControl_(platform::RegisterWindowMessage(kMsgBreakControlName)),
      msgSettingsChanged_(platform::RegisterWindowMessage(kMsgSettingsChangedName)) {}

platform::LResult AgentWindow::handle(const platform::Message& message) {
    if (message.message == msgBreakControl_) return control(message.wParam, message.lParam);
    if (message.message == msgSettingsChanged_) {
        TLogger::Trace("[AGENT] Settings changed");
        actions_.reloadSettings();
        return 0;
    }
    if (message.message == WM_AGENTCOMMAND) return command(message.wParam, message.lParam);
    if (message.message == platform::WM_CLOSE) actions_.quit();
    return 0;
}

platform::LResult AgentWindow::control(platform::WParam code, platform::LParam value) {
    switch (code) {
        case kControlAnnouncePage:
            // A zero handle neither subscribes a page nor tells the monitor that a console joined.
            if (const platform::WindowHandle page = windowOf(value)) {
                console_.subscribe(page);
                monitor_.consoleJoined();
            }
            break;
        case kControlConsoleClosing:
            console_.consoleClosing();
            break;
        case kControlWhoIsThere:
            console_.whoIsThere();
            break;
        case kControlForceMicroPause:
        case kControlForceExerciseBreak:
            // Both force codes share one path: the code picks the break kind and the value picks
            // the state.
            if (const auto state = forcedState(value)) {
                monitor_.force(
                    code == kControlForceMicroPause ? BreakKind::MicroPause : BreakKind::ExerciseBreak,
                    *state);
            }
            break;
        case kControlRegisterPopup:
            if (const platform::WindowHandle popup = windowOf(value)) popups_.registered(popup);
            break;
        case kControlForgetPopup:
            // Unlike registering, forgetting passes the handle on even when windowOf gives 0.
            popups_.forgotten(windowOf(value));
            break;
        default:
            break;
    }
    return 0;
}

platform::LResult AgentWindow::command(platform::WParam code, platform::LParam value) {
    switch (code) {
        case kAgentStatusQuery:
            return kAgentRunningBit | kAgentMonitoringBit;
        case kAgentStarted:
            TLogger::Trace("[AGENT] Start notice from the console");
            console_.whoIsThere();
            return kAgentRunningBit | kAgentMonitoringBit;
        case kAgentSuspend:
            // The range test runs first, so suspendFor never sees 0, a negative or an over-long
            // count; a value of 0 returns 0 without calling it, and 1 comes back only when
            // suspendFor also succeeds.
            return value >= 1 && value <= AgentMonitor::kMaxSuspendMinutes &&
                           monitor_.suspendFor(static_cast<int>(value))
                       ? 1
                       : 0;
        case kAgentResume:
            monitor_.resume();
            return 1;
        default:
            return 0;
    }
}

}  // namespace tw
