#pragma once

#include <string>

#include "agent/core/agent_ports.h"
#include "platform/message_bus.h"

// The agent's side of the console: it announces itself, learns from the monitor
// page's subscription that a console listens, and sends the status to the console
// main window (found by its class; by broadcast when there is none to be found).
namespace tw {

class ConsoleLink : public ConsolePort {
  public:
    explicit ConsoleLink(platform::WindowHandle agent);

    // Status 101 with the agent's window, to every window.
    void announceStarted();
    // Status 102 to every window: the agent is ending.
    void announceStopped();
    // Status 1: the settings have been read again.
    void settingsReloaded();
    // Control 201: the monitor page Page wants the status.
    void subscribe(platform::WindowHandle page);
    // Control 202: the console is closing.
    void consoleClosing();
    // Control 203: the console's page lost sight of the agent; it learns it again from 101.
    void whoIsThere();
    // Asks a console that runs already to come to the front (control 204); false
    // when none runs.
    bool bringConsoleToFront();

    bool consoleListening() const override { return listening_; }
    void postStatus(platform::WParam code, platform::LParam value) override;
    void sendText(std::uint64_t tag, const std::string& text) override;

  private:
    // The console main window, 0 when none is found.
    platform::WindowHandle mainWindow();
    void post(platform::WParam code, platform::LParam value);
    void lost(const std::string& why);

    platform::WindowHandle agent_;
    std::uint32_t msgBreakStatus_;
    std::uint32_t msgBreakControl_;
    platform::WindowHandle page_ = 0;
    platform::WindowHandle main_ = 0;
    bool listening_ = false;
};

}  // namespace tw
