#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/core/agent_ports.h"
#include "agent/core/child_output.h"
#include "platform/message_bus.h"
#include "platform/process.h"

// Starts the reminder pop-up (Pausebell) and the exercise coach (Stretchpad) from
// the Addins folder, their output into the agent's log, and keeps track of the one
// pop-up open: the window it reports with control 301, its progress bar and its closing.
namespace tw {

using ProgramStarter = std::function<std::shared_ptr<platform::ChildProcess>(
    const std::string& program, const std::vector<std::string>& arguments)>;

class PopupLauncher : public ReminderPort {
  public:
    // AddinsFolder ends with '/'. Start defaults to starting through the output relay.
    PopupLauncher(platform::WindowHandle agent, std::string addinsFolder, ProgramStarter start = {});

    bool showReminder(BreakKind kind) override;
    // A coach it started that still runs stays the break's coach: none is started
    // beside it.
    bool startCoach(CoachMode mode, const std::string& style) override;
    void reminderStatus(platform::WParam code, platform::LParam value) override;
    void closeReminder() override;
    bool reminderOpen() const override;

    // Control 301: the pop-up started last reports its window. Taken only while
    // that pop-up runs, so no other window is closed in its place.
    void registered(platform::WindowHandle popup);
    // Control 302.
    void forgotten(platform::WindowHandle popup);
    // The agent is ending: the pop-up hears that monitoring stopped and is closed,
    // and a coach the agent started is ended, each with only a moment's wait, so
    // that the agent ends promptly and leaves nothing on screen; what they wrote is
    // in the log before the agent's last line.
    void agentEnding();

    platform::WindowHandle popupWindow() const { return window_; }

  private:
    // WM_CLOSE to the pop-up's window, waiting Patience for the answer; a pop-up
    // that does not answer, or never reported its window, is ended by a signal.
    void close(std::chrono::milliseconds patience);
    std::shared_ptr<platform::ChildProcess> start(const std::string& file,
                                                  const std::vector<std::string>& args);

    platform::WindowHandle agent_;
    std::string folder_;
    OutputRelay output_;
    ProgramStarter start_;
    std::uint32_t msgReminderStatus_;
    std::shared_ptr<platform::ChildProcess> child_;
    std::shared_ptr<platform::ChildProcess> coach_;  // the exercise coach started last
    platform::WindowHandle window_ = 0;
    std::optional<platform::LParam> progress_;  // sent again once the window is known
};

}  // namespace tw
