#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/settingsdoc/settings_binding.h"

// The set-up wizard's two questions, what each answer sets in the settings
// document, and the summary it shows before Finish.
namespace tw {

// "Are you": the kind of computer work.
inline constexpr std::array<std::string_view, 3> kYouAreItems{
    "An OOS / RSI sufferer", "A heavy computer user", "A casual computer user"};
// "Do you prefer": the kind of reminders.
inline constexpr std::array<std::string_view, 3> kPreferItems{"Audio reminders", "Pop up screen remindes",
                                                              "Both"};

struct CycleTimings {
    int cycle;
    int rest;
    int warning;
};

struct YouAreAnswer {
    CycleTimings microPause;     // cycle in minutes, rest and warning in seconds
    CycleTimings exerciseBreak;  // all in minutes
    bool enforced;
};

inline constexpr std::array<YouAreAnswer, 3> kYouAreAnswers{{
    {{3, 10, 30}, {20, 2, 5}, true},
    {{3, 10, 15}, {25, 2, 3}, false},
    {{5, 10, 15}, {30, 1, 3}, false},
}};

struct PreferAnswer {
    bool visual;
    bool sound;
};

inline constexpr std::array<PreferAnswer, 3> kPreferAnswers{{{false, true}, {true, false}, {true, true}}};

// May the user change the setting the member of Group stands for? Read without
// adding anything to the document: a member (or group) that is missing or not a
// Boolean reads as not permitted.
bool RozeZorPermitted(const TXMLSettings& settings, std::string_view group, std::string_view member);

// Writes the answers (indexes into the two tables) into Settings, each setting only
// where its permission member allows: the timings of a cycle by MPBreakSet or
// EBBreakSet, enforcement by EBEnforcedBreak, each reminder switch by the member
// of its own name. Settings not written keep their text. Answers outside the
// tables write nothing.
void ApplyRozeZorAnswers(TXMLSettings& settings, int youAre, int prefer);

// What the user gave on the details sheet.
struct UserDetails {
    std::string name;
    std::string email;
    std::string department;
    std::string phone;
    std::string organisation;
};

// The summary before Finish: the chosen answers' texts (none for a question left
// unanswered), the name, then e-mail, department, phone and organisation where given.
std::vector<std::string> RozeZorSummary(const UserDetails& details, int youAre, int prefer);

}  // namespace tw
