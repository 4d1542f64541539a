/*
 * Chooses which exercise coach a break's settings call for, and gives each mode the word the
 * coach's command line uses.
 */
#include "agent/core/coach_mode.h"

#include "lib/break_settings_elements.h"
#include "lib/strings.h"

namespace tw {

std::optional<CoachMode> ExerciseBreakCoach(const BreakSettings& settings) {
    // Checked first, so it wins over the style and the visual setting.
    if (settings.enforcedBreak) return CoachMode::Enforced;
    if (!SameText(settings.exerciseStyle, kShowExercisesStyle) || !settings.exerciseBreak.visual)
        return std::nullopt;
    return settings.exerciseBreak.closeOnCycleEnd ? CoachMode::Normal : CoachMode::Maximised;
}

const char* CoachModeWord(CoachMode mode) {
    switch (mode) {
        case CoachMode::Normal:
            return "Normal";
        case CoachMode::Maximised:
            return "Maximised";
        case CoachMode::Enforced:
            return "Enforced";
    }
    // Reached only for a value outside the three enumerators.
    return "Normal";
}

}  // namespace tw
