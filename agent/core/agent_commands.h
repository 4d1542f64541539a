#pragma once

#include "lib/break_monitor_protocol.h"

// The agent's own commands (WM_AGENTCOMMAND) beside the console's 10201 and 10207,
// sent by the agent program itself when started with --suspend or --resume, and
// what its replies mean.
namespace tw {

inline constexpr platform::WParam kAgentSuspend = 10210;  // lParam: minutes; reply 1 when done
inline constexpr platform::WParam kAgentResume = 10211;   // reply 1

// The reply to a status query: the agent runs, and it is monitoring.
inline constexpr platform::LResult kAgentRunningBit = 0x01;

// The lock that keeps one agent per user.
inline constexpr const char* kAgentMutexName = "Tapline Monitor";

}  // namespace tw
