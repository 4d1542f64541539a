#pragma once

#include "console/shell/console_parts.h"

namespace tw {

// The pages and the wizard this build of the console has (see
// console/shell/page_registry.h for how a page joins).
ConsoleParts InstalledConsoleParts();

}  // namespace tw
