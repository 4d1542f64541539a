/*
 * Builds the console's message sentences from a cycle's state and timings or a suspension time.
 */
#include "agent/core/status_texts.h"

#include "lib/date_text.h"
#include "lib/numbers.h"

namespace tw {
namespace {

std::string plural(int count, const char* unit) {
    return IntToText(count) + " " + unit + (count == 1 ? "" : "s");
}

}  // namespace

std::string DurationText(int seconds) {
    // Whole minutes only: 120 gives "2 minutes", 90 gives "90 seconds" and 0 gives "0 seconds".
    if (seconds >= 60 && seconds % 60 == 0) return plural(seconds / 60, "minute");
    return plural(seconds, "second");
}

std::string CycleText(BreakKind kind, const BreakCycle& cycle, bool enabled) {
    const bool micro = kind == BreakKind::MicroPause;
    if (!enabled) return micro ? "Micropauses are switched off." : "Exercise breaks are switched off.";
    const char* name = micro ? "micropause" : "exercise break";
    switch (cycle.state()) {
        case CycleState::Warning:
            return std::string("Time for ") + (micro ? "a " : "an ") + name + ": rest for " +
                   DurationText(cycle.timings().rest) + ".";
        case CycleState::Soon:
            return micro ? "Micropause soon." : "Exercise break soon.";
        case CycleState::Initial:
        case CycleState::Complete:
            break;
    }
    // Rounded up: 61 seconds gives 2 minutes, and 60 gives 1. At 1 or less, including 0, the text
    // says "a minute".
    const int minutes = (cycle.secondsToWarning() + 59) / 60;
    return std::string("Next ") + name + " in about " +
           (minutes <= 1 ? "a minute" : plural(minutes, "minute")) + ".";
}

std::string SuspendedText(TDateTime until) {
    return "Reminders suspended until " + FormatDateTime("c", until) + ".";
}

std::string SuspensionSentence(TDateTime until, TDateTime now) {
    // Cutting both times to whole numbers compares only their day parts; on the same day only the
    // time is shown.
    const bool today = static_cast<long long>(until) == static_cast<long long>(now);
    return "Reminders are suspended until " + FormatDateTime(today ? "t" : "ddddd t", until);
}

}  // namespace tw
