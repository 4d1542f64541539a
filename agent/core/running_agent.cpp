/*
 * Looks for the running agent's window, polling while the agent's lock shows an agent exists.
 */
#include "agent/core/running_agent.h"

#include <thread>

#include "agent/core/agent_commands.h"
#include "platform/named_mutex.h"

namespace tw {

platform::WindowHandle FindRunningAgent(std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    for (;;) {
        const platform::WindowHandle agent = platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
        // With no lock held this returns 0 at once. Otherwise it tries again every 50 ms and
        // returns the last lookup, possibly 0, at the deadline.
        if (agent != 0 || !platform::NamedMutex::isHeld(kAgentMutexName) || Clock::now() >= deadline)
            return agent;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace tw
