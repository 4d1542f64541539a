// The activity-monitor agent, shipped as Addins/mon_tlm.dll.
#include <cstdio>
#include <string>
#include <vector>

#include "agent/agent_program.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
    // SIGINT and SIGTERM are read from a descriptor in the loop; caught before any
    // thread starts.
    const int signalFd = tw::platform::catchTerminationSignals();

    std::string error;
    const auto options = tw::ParseAgentOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "mon_tlm.dll: %s. See mon_tlm.dll --help.\n", error.c_str());
        return 2;
    }
    switch (options->action) {
        case tw::AgentOptions::Action::Help:
            std::fputs(tw::kAgentUsage, stdout);
            return 0;
        case tw::AgentOptions::Action::Suspend:
        case tw::AgentOptions::Action::Resume:
            return tw::SendAgentCommand(*options);
        case tw::AgentOptions::Action::Run:
            break;
    }
    return tw::RunAgent(*options, signalFd);
}
