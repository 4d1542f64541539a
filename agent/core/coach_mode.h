#pragma once

#include <optional>

#include "agent/core/break_settings.h"

// Which exercise coach an exercise break brings in place of the reminder pop-up.
namespace tw {

enum class CoachMode { Normal, Maximised, Enforced };

// Enforced exercise breaks bring the enforced coach, whatever the reminder style.
// The style "Show excersies" brings the coach itself while the visual reminder is
// on: on the whole screen when the message is to close only once the break has
// been taken (EBCloseOnCycleEnd 0), else in its window, which closes at the break's
// end. Nothing: the reminder pop-up, as for any other style.
std::optional<CoachMode> ExerciseBreakCoach(const BreakSettings& settings);

// The mode as the coach's command line names it.
const char* CoachModeWord(CoachMode mode);

}  // namespace tw
