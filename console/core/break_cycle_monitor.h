#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/core/break_messages.h"
#include "console/core/break_reminder_ctrl.h"
#include "console/core/core_timer.h"
#include "lib/client_settings.h"
#include "platform/message_bus.h"

// The Break Cycle Monitor page without its widgets: what the agent's status
// messages do to the display, the watchdog that notices a silent agent, the
// reminder pop-up that registered with the console, the agent warning and the
// suspension notice.
namespace tw {

enum class MonitorPanel { MicroPause, ExerciseBreak };
enum class MonitorBar { Break, Cycle };

// What the page shows; the form puts it on its controls.
class MonitorView {
  public:
    virtual ~MonitorView() = default;
    virtual void setMessage(MonitorPanel panel, const std::string& text) = 0;
    // Position is within 0..99.
    virtual void setBar(MonitorPanel panel, MonitorBar bar, int position) = 0;
    // An empty text hides the line.
    virtual void setWarning(const std::string& html) = 0;
    virtual void setSuspendNotice(const std::string& html) = 0;
};

// The warning shown while the agent does not monitor; its link "1" starts it.
inline constexpr std::string_view kAgentWarningHtml =
    "<font color=\"#FF0000\">Error: Monitoring agent not running</font><br />"
    "<a href=\"1\">Click here to start monitoring</a>";

class BreakCycleMonitor {
  public:
    // The agent window and the pop-up window when none is known.
    static constexpr platform::WindowHandle kNoWindow = platform::HWND_BROADCAST;
    static constexpr std::chrono::milliseconds kWatchdogInterval{10000};
    // How often the page looks whether the agent's window is still on the bus.
    static constexpr std::chrono::milliseconds kAgentWatchInterval{250};
    static constexpr int kMaxPosition = 99;

    // OwnWindow is the page's window, announced to the agent; Agent starts and
    // asks the agent.
    BreakCycleMonitor(MonitorView& view, const BreakMessages& messages, platform::WindowHandle ownWindow,
                      TBreakReminderCTRL& agent, const TimerFactory& makeTimer);

    // The page is created: the display is emptied and every window hears the
    // page's window (control 201), so that a running agent sends it the status.
    void Create();
    // The page becomes visible: the suspension notice, then the agent warning.
    void Show();

    // MsgBreakControl and MsgBreakStatus as the console main window forwards them;
    // other messages are ignored.
    void HandleBreakMessage(const platform::Message& message);
    // A text of the agent (WM_COPYDATA 212 or 222) for a panel's message label.
    void SetMessage(MonitorPanel panel, std::string_view text);
    // The watchdog's tick; its timer calls it 10 seconds after the last status.
    void WatchdogTick();
    // The agent watch's tick: once the agent's window has left the bus (the agent
    // ended, said so with status 102 or not), the page shows at once that it is gone.
    void AgentWatchTick();

    // Closes the tracked pop-up (WM_CLOSE, waiting up to 2 seconds); it stays
    // tracked when the close fails.
    void CloseReminderWindow();
    void ResetDisplay();
    void CheckMonitor();
    void ShowSuspendNotice();

    // The warning's link: Anchor "1" starts the agent and checks it again
    // afterwards, then Done runs; any other anchor does nothing.
    void WarningLinkClicked(std::string_view anchor, std::function<void()> done = {});
    bool StartingAgent() const { return agent_.Starting(); }

    platform::WindowHandle MonitorWnd() const { return monitorWnd_; }
    platform::WindowHandle ReminderWnd() const { return reminderWnd_; }
    bool WatchdogActive() const { return watchdog_->isActive(); }
    bool WatchingAgent() const { return agentWatch_->isActive(); }

  private:
    void control(platform::WParam code, platform::LParam value);
    void status(platform::WParam code, platform::LParam value);
    void setBar(MonitorPanel panel, MonitorBar bar, platform::LParam value);
    void watchAgent(platform::WindowHandle agent);
    // No agent is there: the display is emptied, the watchdog stops and the warning is checked.
    void agentLost();

    MonitorView& view_;
    BreakMessages messages_;
    platform::WindowHandle ownWindow_;
    TBreakReminderCTRL& agent_;
    std::unique_ptr<CoreTimer> watchdog_;
    std::unique_ptr<CoreTimer> agentWatch_;
    TQRClientSettings settings_;  // registry reads only: never loaded
    platform::WindowHandle monitorWnd_ = kNoWindow;
    platform::WindowHandle reminderWnd_ = kNoWindow;
    // The agent's window, watched until it leaves the bus; unlike MonitorWnd it is
    // kept when the watchdog or status 102 forgets the agent.
    platform::WindowHandle watchedAgent_ = kNoWindow;
};

}  // namespace tw
