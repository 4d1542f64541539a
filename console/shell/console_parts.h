#pragma once

#include <functional>
#include <string>

#include "console/shell/page_registry.h"

namespace tw {

// Runs the set-up wizard over the settings document's text and file name.
using RozeZorRunner =
    std::function<void(const std::string& settingsText, const std::string& settingsFileName)>;

// What of the console is installed besides its main window: the page classes it
// can create, and the set-up wizard (none: Setup > RozeZor is disabled and the
// wizard does not open by itself).
struct ConsoleParts {
    PageClasses pages;
    RozeZorRunner rozeZor;
};

}  // namespace tw
