#pragma once

#include <functional>

#include "agent/core/agent_monitor.h"
#include "agent/core/console_link.h"
#include "agent/core/popup_launcher.h"
#include "platform/message_bus.h"

// The agent's window on the message bus: what each message of the break-monitor
// protocol, the settings broadcast and the agent's commands do.
namespace tw {

struct AgentActions {
    std::function<void()> reloadSettings;  // read the settings document again
    std::function<void()> quit;            // end the agent
};

class AgentWindow {
  public:
    AgentWindow(AgentMonitor& monitor, ConsoleLink& console, PopupLauncher& popups, AgentActions actions);

    platform::LResult handle(const platform::Message& message);

  private:
    platform::LResult control(platform::WParam code, platform::LParam value);
    platform::LResult command(platform::WParam code, platform::LParam value);

    AgentMonitor& monitor_;
    ConsoleLink& console_;
    PopupLauncher& popups_;
    AgentActions actions_;
    std::uint32_t msgBreakControl_;
    std::uint32_t msgSettingsChanged_;
};

}  // namespace tw
