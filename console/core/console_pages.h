#pragma once

#include <string>
#include <string_view>

#include "lib/language.h"

// The console's ten pages: the page's id and class, what the main window does
// with it besides showing it, and the language keys of the heading and
// sub-heading with the texts used when the language file lacks them.
namespace tw {

namespace pages {

inline constexpr std::string_view Welcome = "TfrmWelcome";
inline constexpr std::string_view BreakCycleMonitor = "TfrmBreakCycleMonitor";
inline constexpr std::string_view ExerciseBreaks = "TFrmExceriseBreaks";
inline constexpr std::string_view BreakAnalysis = "TfrmBreakAnalysis";
inline constexpr std::string_view BreakDebug = "TfrmBreakDebug";
inline constexpr std::string_view MicroPauseSettings = "TFrmMPSettings";
inline constexpr std::string_view AdvancedSettings = "TFrmAdvancedBRSettings";
inline constexpr std::string_view Notes = "TFrmNotes";
inline constexpr std::string_view CustomAnalysis = "TFrmCustomAnal";
inline constexpr std::string_view StressWelcome = "TFrmStreetWelcome";

}  // namespace pages

// What the main window does with a page besides showing it.
enum class PageRole {
    Plain,
    // Before each showing the main window reads the settings document again, which
    // the page then shows; it follows the installation's mode (a managed one locks
    // what the document's permissions forbid).
    Settings,
    // As Settings, for a page offered in standalone installations only: it is
    // never told the mode and locks nothing.
    StandaloneSettings,
};

struct ConsolePageDefinition {
    int id;
    std::string_view className;
    PageRole role;
    std::string_view headingKey;  // empty: the heading is always the default
    std::string_view headingDefault;
    std::string_view subHeadingKey;  // empty: always the default
    std::string_view subHeadingDefault;
};

inline constexpr ConsolePageDefinition kConsolePages[] = {
    {1, pages::Welcome, PageRole::Plain, "TfrmWelcomeHead", "Welcome", "TfrmWelcomeSub", "Welcome"},
    {2, pages::BreakCycleMonitor, PageRole::Plain, "Break_Reminder", "Break Reminder", "Break_CycleMon",
     "Break Cycle Monitor"},
    {3, pages::ExerciseBreaks, PageRole::Settings, "Break_Reminder", "Break Reminder", "Excersise_Breaks",
     "Exercise Break Settings"},
    {4, pages::BreakAnalysis, PageRole::Plain, "Break_Reminder", "Break Reminder", "Break_Analysis",
     "Break Analysis"},
    {5, pages::BreakDebug, PageRole::Plain, "", "Break Debug", "", ""},
    {6, pages::MicroPauseSettings, PageRole::Settings, "Break_Reminder", "Break Reminder",
     "MicroPause_Settings", "Micropause Settings"},
    {7, pages::AdvancedSettings, PageRole::StandaloneSettings, "Break_Reminder", "Break Reminder",
     "AdvancedBR_Settings", "Advanced Break Settings"},
    {8, pages::Notes, PageRole::Plain, "Customiser", "Environment Settings", "Environment_Settings",
     "Environment Settings"},
    {9, pages::CustomAnalysis, PageRole::Plain, "Customiser", "Environment Settings", "Customiser_Anal",
     "Customiser Settings"},
    {10, pages::StressWelcome, PageRole::Plain, "Health", "Health and Safety", "Stress", "Stress Assesor"},
};

// The role of the page of that class; Plain for a class the table does not hold.
PageRole RoleOfPage(std::string_view className);

struct PageHeadings {
    std::string heading;
    std::string subHeading;  // empty hides the sub-heading bar
};

// The page's texts from the language's CommonMessages.
PageHeadings LookUpHeadings(const ConsolePageDefinition& page, TVettLanguage& language);

}  // namespace tw
