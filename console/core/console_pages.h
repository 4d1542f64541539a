#pragma once

#include <string>
#include <string_view>

#include "lib/language.h"

// The console's ten pages: the id the main window acts on, the page class, and
// the language keys of the heading and sub-heading with the texts used when the
// language file lacks them.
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

struct ConsolePageDefinition {
    int id;
    std::string_view className;
    std::string_view headingKey;  // empty: the heading is always the default
    std::string_view headingDefault;
    std::string_view subHeadingKey;  // empty: always the default
    std::string_view subHeadingDefault;
};

inline constexpr ConsolePageDefinition kConsolePages[] = {
    {1, pages::Welcome, "TfrmWelcomeHead", "Welcome", "TfrmWelcomeSub", "Welcome"},
    {2, pages::BreakCycleMonitor, "Break_Reminder", "Break Reminder", "Break_CycleMon",
     "Break Cycle Monitor"},
    {3, pages::ExerciseBreaks, "Break_Reminder", "Break Reminder", "Excersise_Breaks",
     "Exercise Break Settings"},
    {4, pages::BreakAnalysis, "Break_Reminder", "Break Reminder", "Break_Analysis", "Break Analysis"},
    {5, pages::BreakDebug, "", "Break Debug", "", ""},
    {6, pages::MicroPauseSettings, "Break_Reminder", "Break Reminder", "MicroPause_Settings",
     "Micropause Settings"},
    {7, pages::AdvancedSettings, "Break_Reminder", "Break Reminder", "AdvancedBR_Settings",
     "Advanced Break Settings"},
    {8, pages::Notes, "Customiser", "Environment Settings", "Environment_Settings", "Environment Settings"},
    {9, pages::CustomAnalysis, "Customiser", "Environment Settings", "Customiser_Anal",
     "Customiser Settings"},
    {10, pages::StressWelcome, "Health", "Health and Safety", "Stress", "Stress Assesor"},
};

struct PageHeadings {
    std::string heading;
    std::string subHeading;  // empty hides the sub-heading bar
};

// The page's texts from the language's CommonMessages.
PageHeadings LookUpHeadings(const ConsolePageDefinition& page, TVettLanguage& language);

}  // namespace tw
