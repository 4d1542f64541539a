#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/process.h"

namespace tw {

// What the agent control works with besides the message bus: the folder the agent
// file lies in, the clock it waits by and the way the agent is started. Tests give
// their own.
struct AgentHost {
    std::string programFolder;  // with a trailing '/'
    std::function<void(std::chrono::milliseconds)> sleep;
    std::function<std::shared_ptr<platform::ChildProcess>(const std::string& program)> launch;
    std::chrono::milliseconds commandTimeout;  // of every command sent to the agent
};

// The console's two operations on the monitoring agent. Both run on the GUI thread
// and write trace lines to the debug output.
class TBreakReminderCTRL {
  public:
    TBreakReminderCTRL() = delete;

    // True when the agent's window exists and answers the status query with the
    // monitoring bit set; a missing, failed or late answer is False.
    static bool IsMonitorRunning();

    // Starts the agent when its window is missing (up to 20 tries 2 seconds apart,
    // but never again while the agent it started last still runs), waits, and tells
    // it that it was started. Blocks for 2.5 seconds at least.
    static void StartMonitor();

    // The host of the operations: the program folder, a real clock and startProcess
    // unless a test set another. ResetHost brings the real one back and forgets the
    // agent started last.
    static void SetHost(AgentHost host);
    static void ResetHost();
};

}  // namespace tw
