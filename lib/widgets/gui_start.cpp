#include "lib/widgets/gui_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/widgets/x11_desktop.h"

namespace tw {
namespace {

// The platform Qt will use: -platform NAME wins over QT_QPA_PLATFORM; empty for the default.
std::string chosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    }
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    return variable != nullptr ? variable : "";
}

}  // namespace

std::optional<std::string> DisplayProblem(int argc, char** argv) {
    const std::string platform = chosenPlatform(argc, argv);
    if (!platform.empty() && platform.rfind("xcb", 0) != 0) return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without X but in a Wayland session Qt may well find its way.
    if (platform.empty() && (display == nullptr || *display == '\0') && wayland != nullptr &&
        *wayland != '\0')
        return std::nullopt;
    const std::string problem = XDisplayProblem(display);
    if (problem.empty()) return std::nullopt;
    return "cannot open a window: " + problem;
}

bool CheckDisplay(std::string_view program, int argc, char** argv) {
    const auto problem = DisplayProblem(argc, argv);
    if (!problem) return true;
    std::fprintf(stderr, "%.*s: %s.\n", static_cast<int>(program.size()), program.data(), problem->c_str());
    return false;
}

}  // namespace tw
