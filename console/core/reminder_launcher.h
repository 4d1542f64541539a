#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/core_timer.h"
#include "platform/process.h"

namespace tw {

// Starts the reminder pop-up for the console. The pop-up lets one copy run at a
// time, so a copy still ending after the console closed it would make the new one
// end at once: the start waits, on a timer, until the copy started before has
// ended (at most the pop-up close time-out), then starts the new one.
class ReminderLauncher {
  public:
    using Launch = std::function<std::shared_ptr<platform::ChildProcess>(
        const std::string& program, const std::vector<std::string>& arguments)>;

    static constexpr std::chrono::milliseconds kPollInterval{20};

    // Launch defaults to startProcess.
    explicit ReminderLauncher(const TimerFactory& makeTimer, Launch launch = {});

    // A start asked for while one waits replaces it.
    void Start(std::string program, std::vector<std::string> arguments);
    bool Waiting() const { return timer_->isActive(); }

  private:
    void poll();
    void launch();

    std::unique_ptr<CoreTimer> timer_;
    Launch launch_;
    std::string program_;
    std::vector<std::string> arguments_;
    std::chrono::milliseconds waited_{0};
    std::shared_ptr<platform::ChildProcess> last_;
};

}  // namespace tw
