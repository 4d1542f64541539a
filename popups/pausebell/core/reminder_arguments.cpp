/*
 * Reads the reminder's command line. A first argument of --help or -h asks for the usage text.
 * Otherwise the first argument is the caller's window handle and the second is the kind. Each of
 * them is set only when it is a whole decimal number in range. CallerClosesTheReminder tells
 * whether the caller is the agent's window.
 */
#include "popups/pausebell/core/reminder_arguments.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "lib/break_monitor_protocol.h"

namespace tw {
namespace {

// A decimal number with an optional minus sign that fits in 64 bits, or nothing.
std::optional<int64_t> parseNumber(std::string_view text) {
    int64_t value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not a digit, so "12x" is refused because end
    // falls short. A leading "+" is refused as well, and overflow beyond 64 bits gives an error
    // code.
    if (text.empty() || code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

const char* const kReminderUsage = R"(Usage: Pausebell.dll [WINDOW [KIND]]

Shows one break reminder in the bottom right corner of the screen and ends when
it closes. The break reminder agent and the console start it; there is no need
to start it by hand.

  WINDOW   the window handle (a decimal number) told about the reminder; every
           window of the suite when it is missing or not a number
  KIND     0 for a micropause (the default), 1 for an exercise break
  --help   show this text
)";

bool WantsReminderUsage(const std::vector<std::string>& arguments) {
    return !arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h");
}

ReminderArguments ParseReminderArguments(const std::vector<std::string>& arguments) {
    ReminderArguments parsed;
    if (!arguments.empty()) {
        // Handles are 32-bit numbers; anything wider names no window.
        const auto window = parseNumber(arguments[0]);
        // Both the signed and the unsigned readings of a 32-bit handle are accepted, so "-1" and
        // "4294967295" both set the caller.
        if (window && *window >= INT32_MIN && *window <= UINT32_MAX)
            parsed.caller = static_cast<platform::WindowHandle>(*window);
    }
    if (arguments.size() > 1) {
        const auto kind = parseNumber(arguments[1]);
        // Any number in the 32-bit range is converted to uint8_t, which keeps its lowest 8 bits:
        // "1" gives 1, "256" gives 0, and "-1" gives 255.
        if (kind && *kind >= INT32_MIN && *kind <= INT32_MAX) parsed.kind = static_cast<uint8_t>(*kind);
    }
    return parsed;
}

bool CallerClosesTheReminder(platform::WindowHandle caller) {
    const platform::WindowHandle agent = platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
    // Checking agent != 0 means a caller of 0 is never taken for the agent when no agent window
    // exists.
    return agent != 0 && agent == caller;
}

}  // namespace tw
