/*
 * Turns the agent's command-line words into AgentOptions in one pass, each option with a value
 * moving the index past it. Checks across options follow: --suspend and --resume go to a running
 * agent and exclude the simulation options, and --start-time needs --simulate or --activity. Each
 * refusal goes through fail, which writes the reason only when an error string is given, and the
 * parse then returns nothing.
 */
#include "agent/agent_options.h"

#include <charconv>
#include <cstdio>

#include "agent/core/agent_monitor.h"

namespace tw {

const char* const kAgentUsage = R"(Usage: mon_tlm.dll [options]

Measures keyboard and mouse activity and reminds you to take micropauses and
exercise breaks as the break settings say. One agent runs per user, on the X
display ($DISPLAY); once started it writes to its own log, which it names.

  --suspend MINUTES   suspend the reminders of the running agent (1 to 10080
                      minutes); without a running agent, the next one starts
                      suspended
  --resume            resume the reminders
  --simulate FACTOR   run the clock FACTOR times faster than real time
  --activity SCRIPT   simulated activity instead of the display's, such as
                      active:5m,idle:20s,active:1h,idle (a last part without a
                      length lasts for ever; a script whose parts all have one
                      starts over)
  --start-time TIME   the date and time a simulation starts at, such as
                      2024-01-31T23:50 (default: now)
  --help              show this text
)";

namespace {

// Accepts only text that is wholly a number: "12" gives 12, while "12x", "" and "x" give nothing.
template <typename T>
std::optional<T> number(const std::string& text) {
    T value{};
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool fail(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

// A command for the running agent may be given once: a second one contradicts it.
bool takeCommand(AgentOptions& options, AgentOptions::Action action, const std::string& word,
                 std::string* error) {
    // A second --suspend or --resume is refused, naming a repeat or a contradiction.
    if (options.action == AgentOptions::Action::Suspend || options.action == AgentOptions::Action::Resume) {
        const bool same = options.action == action;
        return fail(error, same ? word + " is given twice"
                                : "--suspend and --resume contradict each other: give one of them");
    }
    // Once --help is recorded, a later command leaves it in place; a --help after a command
    // replaces it.
    if (options.action != AgentOptions::Action::Help) options.action = action;
    return true;
}

}  // namespace

std::optional<TDateTime> ParseStartTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int used = 0;
    // %n records how many characters the date used, so the rest can be checked.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3) return std::nullopt;
    std::string rest = text.substr(static_cast<std::size_t>(used));
    if (!rest.empty()) {
        if (rest[0] != 'T' && rest[0] != ' ') return std::nullopt;
        if (std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &hour, &minute, &used) != 2) return std::nullopt;
        // used counts from the character after T or the space, hence the +1. Example: "2024-01-31
        // 23:58:30" leaves " 23:58:30"; hour 23 and minute 58 use 5 characters, and rest becomes
        // ":30".
        rest = rest.substr(static_cast<std::size_t>(used) + 1);
        // Seconds are optional, but whatever follows the minutes must be exactly ":ss".
        if (!rest.empty() && (std::sscanf(rest.c_str(), ":%2d%n", &second, &used) != 1 ||
                              static_cast<std::size_t>(used) != rest.size()))
            return std::nullopt;
    }
    const auto date = TryEncodeDate(year, month, day);
    const auto time = TryEncodeTime(hour, minute, second, 0);
    // A date or time that TryEncodeDate or TryEncodeTime cannot encode gives nothing.
    if (!date || !time) return std::nullopt;
    return ComposeDateTime(*date, *time);
}

std::optional<AgentOptions> ParseAgentOptions(const std::vector<std::string>& arguments, std::string* error) {
    AgentOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // An empty value when the word is last; the number and date parsers refuse it.
        const std::string value = hasValue ? arguments[i + 1] : std::string();
        if (word == "--help" || word == "-h") {
            options.action = AgentOptions::Action::Help;
        } else if (word == "--resume") {
            if (!takeCommand(options, AgentOptions::Action::Resume, word, error)) return std::nullopt;
        } else if (word == "--suspend") {
            const auto minutes = number<int>(value);
            // The minutes must lie between 1 and the monitor's kMaxSuspendMinutes.
            if (!minutes || *minutes < 1 || *minutes > AgentMonitor::kMaxSuspendMinutes) {
                fail(error,
                     "--suspend needs the minutes, 1 to " + std::to_string(AgentMonitor::kMaxSuspendMinutes));
                return std::nullopt;
            }
            if (!takeCommand(options, AgentOptions::Action::Suspend, word, error)) return std::nullopt;
            options.suspendMinutes = *minutes;
            ++i;
        } else if (word == "--simulate") {
            const auto speed = number<double>(value);
            if (!speed || *speed < 1 || *speed > 1e6) {
                fail(error, "--simulate needs a speed-up factor from 1 to 1000000");
                return std::nullopt;
            }
            options.speed = speed;
            ++i;
        } else if (word == "--activity") {
            std::string reason;
            options.script = ParseActivityScript(value, &reason);
            // The script is parsed even when no value follows; the message then says that it is
            // missing, rather than giving the parser's reason.
            if (!hasValue || !options.script) {
                fail(error, "--activity: " + (hasValue ? reason : std::string("a script is missing")));
                return std::nullopt;
            }
            ++i;
        } else if (word == "--start-time") {
            options.startTime = ParseStartTime(value);
            if (!options.startTime) {
                fail(error, "--start-time needs a date and time such as 2024-01-31T23:50");
                return std::nullopt;
            }
            ++i;
        } else {
            fail(error, "unknown argument \"" + word + "\"");
            return std::nullopt;
        }
    }
    const bool command =
        options.action == AgentOptions::Action::Suspend || options.action == AgentOptions::Action::Resume;
    // The checks come after the loop, so they hold whatever order the words are given in.
    if (command && (options.speed || options.script || options.startTime)) {
        fail(error, std::string(options.action == AgentOptions::Action::Suspend ? "--suspend" : "--resume") +
                        " goes to the running agent; --simulate, --activity and --start-time start one");
        return std::nullopt;
    }
    if (options.startTime && !options.speed && !options.script) {
        fail(error, "--start-time belongs to a simulation (--simulate or --activity)");
        return std::nullopt;
    }
    return options;
}

}  // namespace tw
