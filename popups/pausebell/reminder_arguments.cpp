#include "popups/pausebell/reminder_arguments.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace tw {
namespace {

// A decimal number with an optional minus sign that fits in 64 bits, or nothing.
std::optional<int64_t> parseNumber(std::string_view text) {
    int64_t value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ReminderArguments ParseReminderArguments(const std::vector<std::string>& arguments) {
    ReminderArguments parsed;
    if (!arguments.empty()) {
        // Handles are 32-bit numbers; anything wider names no window.
        const auto window = parseNumber(arguments[0]);
        if (window && *window >= INT32_MIN && *window <= UINT32_MAX)
            parsed.caller = static_cast<platform::WindowHandle>(*window);
    }
    if (arguments.size() > 1) {
        const auto kind = parseNumber(arguments[1]);
        if (kind && *kind >= INT32_MIN && *kind <= INT32_MAX) parsed.kind = static_cast<uint8_t>(*kind);
    }
    return parsed;
}

}  // namespace tw
