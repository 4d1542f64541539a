/*
 * Builds the console's parts: each page class is registered under its page identifier, one page is
 * made from a module instead of a class, and the wizard entry forwards its text and file to
 * RunRozeZor.
 */
#include "console/installed_parts.h"

#include "console/analysispage/page_module.h"
#include "console/core/console_pages.h"
#include "console/health/notes_page.h"
#include "console/health/stress_welcome_page.h"
#include "console/health/workstation_analysis_page.h"
#include "console/settingspages/advanced_settings_page.h"
#include "console/settingspages/exercise_break_page.h"
#include "console/settingspages/micro_pause_page.h"
#include "console/settingspages/rozezor_wizard.h"
#include "console/settingspages/welcome_page.h"
#include "console/shell/break_cycle_monitor_page.h"
#include "console/shell/break_debug_page.h"
#include "console/shell/module_page.h"

namespace tw {

ConsoleParts InstalledConsoleParts() {
    ConsoleParts parts;
    parts.pages.add<TfrmBreakCycleMonitor>(pages::BreakCycleMonitor);
    parts.pages.add<TfrmBreakDebug>(pages::BreakDebug);
    parts.pages.add<TfrmWelcome>(pages::Welcome);
    parts.pages.add<TFrmExceriseBreaks>(pages::ExerciseBreaks);
    parts.pages.add<TFrmMPSettings>(pages::MicroPauseSettings);
    parts.pages.add<TFrmAdvancedBRSettings>(pages::AdvancedSettings);
    // Break Analysis has no page class here; PageFromModule builds its page from
    // kBreakAnalysisModule and kBreakAnalysisMaker.
    parts.pages.add(pages::BreakAnalysis, PageFromModule(kBreakAnalysisModule, kBreakAnalysisMaker));
    parts.pages.add<TFrmNotes>(pages::Notes);
    parts.pages.add<TFrmCustomAnal>(pages::CustomAnalysis);
    parts.pages.add<TFrmStreetWelcome>(pages::StressWelcome);
    // The lambda keeps RunRozeZor behind the ConsoleParts callable, which is called with the same
    // two strings.
    parts.rozeZor = [](const std::string& text, const std::string& file) { RunRozeZor(text, file); };
    return parts;
}

}  // namespace tw
