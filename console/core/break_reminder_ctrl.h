#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/core_timer.h"
#include "lib/break_monitor_protocol.h"
#include "platform/process.h"

namespace tw {

// What the agent control works with besides the message bus: the folder the agent
// file lies in, the timers it waits by and the way the agent is started. Tests
// give their own.
struct AgentHost {
    std::string programFolder;  // with a trailing '/'
    TimerFactory makeTimer;
    std::function<std::shared_ptr<platform::ChildProcess>(const std::string& program)> launch;
    std::chrono::milliseconds commandTimeout = kAgentCommandTimeout;  // of every command sent to the agent
};

// The running program's folder, startProcess and the protocol's time-out, with
// these timers.
AgentHost DefaultAgentHost(TimerFactory makeTimer);

// The console's two operations on the monitoring agent. Both run on the GUI
// thread and write trace lines to the debug output.
class TBreakReminderCTRL {
  public:
    explicit TBreakReminderCTRL(AgentHost host);
    ~TBreakReminderCTRL();
    TBreakReminderCTRL(const TBreakReminderCTRL&) = delete;
    TBreakReminderCTRL& operator=(const TBreakReminderCTRL&) = delete;

    // True when the agent's window exists and answers the status query with the
    // monitoring bit set; a missing, failed or late answer is False. Waits for the
    // answer up to the command time-out.
    bool IsMonitorRunning() const;

    // Starts the agent when its window is missing (up to 20 tries 2 seconds apart,
    // but never again while the agent it started last still runs), waits 2
    // seconds, tells the agent that it was started and waits half a second more;
    // then Finished runs. The waits run on timers, so the window keeps painting
    // and answering meanwhile. A request while one runs joins it: its Finished
    // runs when that one ends.
    void StartMonitor(std::function<void()> finished = {});
    bool Starting() const { return starting_; }

  private:
    void tryStart();
    void settle();
    void tellStarted();
    void finish();
    void wait(std::chrono::milliseconds pause, void (TBreakReminderCTRL::*next)());

    AgentHost host_;
    std::unique_ptr<CoreTimer> timer_;
    std::vector<std::function<void()>> finished_;
    void (TBreakReminderCTRL::*next_)() = nullptr;  // the step the running wait leads to
    bool starting_ = false;
    int attempts_ = 0;
    std::string program_;
    // The agent started last: while it still runs it is not started again, however
    // long its window takes to show.
    std::shared_ptr<platform::ChildProcess> startedAgent_;
};

}  // namespace tw
