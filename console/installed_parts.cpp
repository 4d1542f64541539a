#include "console/installed_parts.h"

#include "console/core/console_pages.h"
#include "console/shell/break_cycle_monitor_page.h"
#include "console/shell/break_debug_page.h"

namespace tw {

ConsoleParts InstalledConsoleParts() {
    ConsoleParts parts;
    parts.pages.add<TfrmBreakCycleMonitor>(pages::BreakCycleMonitor);
    parts.pages.add<TfrmBreakDebug>(pages::BreakDebug);
    return parts;
}

}  // namespace tw
