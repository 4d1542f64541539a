// What a flood of message names costs the agent: 20,000 posts, each under a name
// no program registered, as a misbehaving neighbour sends them straight onto the
// agent's socket. Prints the agent's CPU time for them (from /proc) and the time
// until it has taken them all.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "agent/core/agent_commands.h"
#include "agent/tests/agent_harness.h"
#include "lib/break_monitor_protocol.h"
#include "platform/message_bus.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kNames = 20000;

// User and system CPU time of a process so far, in milliseconds.
double cpuMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i)
        fields >> field;
    long long user = 0;
    long long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main() {
    tw::testing::AgentHarness agent;
    agent.start({"--simulate", "10", "--activity", "idle"});
    const pid_t pid = agent.process().pid();
    std::this_thread::sleep_for(500ms);  // past its start

    const double cpuBefore = cpuMilliseconds(pid);
    const auto start = Clock::now();
    if (!agent.floodWithNames(kNames)) {
        std::fprintf(stderr, "the agent's socket refused a post\n");
        return 1;
    }
    // The reader takes the socket's datagrams in order: the answer to this comes
    // once the flood before it has been taken.
    tw::platform::LResult reply = 0;
    if (!tw::platform::SendMessageTimeout(agent.agentWindow(), tw::WM_AGENTCOMMAND, tw::kAgentStatusQuery, 1,
                                          tw::platform::SMTO_ABORTIFHUNG, 30s, &reply)) {
        std::fprintf(stderr, "the agent did not answer after the flood\n");
        return 1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpuMilliseconds(pid) - cpuBefore;
    std::printf(
        "agent CPU for %d posts under unregistered names: %.0f ms (%.1f us a post), all taken in %.2f s\n",
        kNames, cpu, cpu * 1000 / kNames, seconds);
    const std::uint32_t fresh = tw::platform::RegisterWindowMessage("NamedAfterTheFlood");
    std::printf("a new name registered after the flood: %s\n", fresh != 0 ? "yes" : "no");
    return fresh != 0 ? 0 : 1;
}
