#include "console/installed_parts.h"

#include "console/core/console_pages.h"
#include "console/health/custom_anal_page.h"
#include "console/health/notes_page.h"
#include "console/health/stress_welcome_page.h"
#include "console/shell/break_cycle_monitor_page.h"
#include "console/shell/break_debug_page.h"

namespace tw {

ConsoleParts InstalledConsoleParts() {
    ConsoleParts parts;
    parts.pages.add<TfrmBreakCycleMonitor>(pages::BreakCycleMonitor);
    parts.pages.add<TfrmBreakDebug>(pages::BreakDebug);
    parts.pages.add<TFrmNotes>(pages::Notes);
    parts.pages.add<TFrmCustomAnal>(pages::CustomAnalysis);
    parts.pages.add<TFrmStreetWelcome>(pages::StressWelcome);
    return parts;
}

}  // namespace tw
