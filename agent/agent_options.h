#pragma once

#include <optional>
#include <string>
#include <vector>

#include "agent/core/activity_script.h"
#include "lib/date_time.h"

// The agent's command line.
namespace tw {

struct AgentOptions {
    enum class Action { Run, Suspend, Resume, Help };
    Action action = Action::Run;
    int suspendMinutes = 0;
    // Simulation: the clock runs Speed times faster, from StartTime, with the
    // activity of Script (or of the display when there is no script).
    std::optional<double> speed;
    std::optional<std::vector<ActivityPart>> script;
    std::optional<TDateTime> startTime;
};

extern const char* const kAgentUsage;

// Nothing, with the reason in Error, for a command line that does not read.
std::optional<AgentOptions> ParseAgentOptions(const std::vector<std::string>& arguments, std::string* error);

// "2024-01-31", "2024-01-31T23:58" or "2024-01-31 23:58:30".
std::optional<TDateTime> ParseStartTime(const std::string& text);

}  // namespace tw
