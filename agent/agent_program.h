#pragma once

#include "agent/agent_options.h"

// The agent program: one per user, a window on the message bus, the activity of
// the display, the tray icon, and the monitor run from one poll loop until a
// signal, the tray's Quit or WM_CLOSE ends it.
namespace tw {

// SignalFd is readable when SIGINT or SIGTERM came (platform::catchTerminationSignals).
// Without a display the agent says so and returns 1; it ends with 1 as well when
// its display goes.
int RunAgent(const AgentOptions& options, int signalFd);

// --suspend and --resume: sent to the running agent, or stored for the next one
// when none runs. Returns the exit code.
int SendAgentCommand(const AgentOptions& options);

}  // namespace tw
