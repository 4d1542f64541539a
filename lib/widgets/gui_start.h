#pragma once

#include <optional>
#include <string>
#include <string_view>

// What every program with windows does before its application object exists.
namespace tw {

// Why the program cannot open windows, or nothing when it can: with the X platform
// (the default), no $DISPLAY or a display that does not answer. Another platform
// chosen with QT_QPA_PLATFORM or -platform is left to Qt.
std::optional<std::string> DisplayProblem(int argc, char** argv);

// Call first in main: prints "<Program>: <problem>." on standard error and returns
// false when no window can be opened, where the toolkit would abort the process.
bool CheckDisplay(std::string_view program, int argc, char** argv);

}  // namespace tw
