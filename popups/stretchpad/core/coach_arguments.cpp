/*
 * Splits Stretchpad's positional arguments into CoachArguments, and builds the argument list used
 * to restart an enforced break.
 */
#include "popups/stretchpad/core/coach_arguments.h"

#include <charconv>

#include "lib/strings.h"

namespace tw {

CoachArguments ParseCoachArguments(const std::vector<std::string>& arguments) {
    CoachArguments parsed;
    // Missing trailing arguments leave their fields at the defaults, and any beyond the fourth are
    // ignored.
    parsed.any = !arguments.empty();
    if (arguments.size() > 0) parsed.style = arguments[0];
    if (arguments.size() > 1) {
        parsed.modeAsGiven = arguments[1];
        parsed.mode = LowerCase(arguments[1]);
    }
    if (arguments.size() > 2) parsed.number = arguments[2];
    if (arguments.size() > 3) {
        const std::string& text = arguments[3];
        parsed.secondsText = text;
        int seconds = 0;
        // The whole text must be a positive integer. "90" gives 90, while "90s", "-5" or "0" leave
        // elapsedSeconds at 0, though secondsText still holds the text.
        const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (code == std::errc() && end == text.data() + text.size() && seconds > 0)
            parsed.elapsedSeconds = seconds;
    }
    return parsed;
}

std::vector<std::string> EnforcedRestartArguments(const std::string& restartStyle) {
    return {restartStyle, "Enforced"};
}

}  // namespace tw
