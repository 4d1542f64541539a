#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tw {

// Stretchpad's command line: Stretchpad <style> <mode> <number> [<seconds>].
struct CoachArguments {
    // With no argument at all the window keeps its designed layout.
    bool any = false;
    std::string style;  // only shown on the diagnostic label
    std::string mode;   // lower-cased: maximised, enforced, normal or any other word
    std::string modeAsGiven;
    std::string number;  // only shown on the diagnostic label
    // The fourth argument as given, and the seconds of the break already taken that
    // it holds: 0 when it is not a whole number, and never below 0.
    std::optional<std::string> secondsText;
    int elapsedSeconds = 0;
};

// Arguments: the command line's arguments after the program's own name.
CoachArguments ParseCoachArguments(const std::vector<std::string>& arguments);

// The words of the restart after an enforced break was closed early: the restart
// style and "Enforced", each one argument (an empty style stays an argument, so the
// new copy still sees its mode second).
std::vector<std::string> EnforcedRestartArguments(const std::string& restartStyle);

}  // namespace tw
