#pragma once

#include <chrono>

#include "platform/message_bus.h"

// Finding the running agent from another process (the agent's own --suspend and
// --resume).
namespace tw {

// How long a command waits for a running agent's window to be bound again after
// its runtime folder was removed: the agent does so within a second.
inline constexpr std::chrono::milliseconds kAgentRebindPatience{3000};

// The running agent's window; 0 when no agent runs. While the agent's lock is
// held but its window cannot be found (the runtime folder was removed a moment
// ago and is being made again) the window is waited for, up to Patience.
platform::WindowHandle FindRunningAgent(std::chrono::milliseconds patience = kAgentRebindPatience);

}  // namespace tw
