#pragma once

#include <string>

#include "agent/core/break_cycle.h"
#include "agent/core/break_settings.h"
#include "lib/date_time.h"

// The message texts the console shows for each cycle (WM_COPYDATA 212 and 222).
namespace tw {

// "Next micropause in about 4 minutes.", "Exercise break soon.", "Time for a
// micropause: rest for 10 seconds.", or that the kind is switched off.
std::string CycleText(BreakKind kind, const BreakCycle& cycle, bool enabled);

// "Reminders suspended until " + the date and time + ".".
std::string SuspendedText(TDateTime until);

// "Reminders are suspended until 5:42 PM": the time alone on the day of Now, else
// with its date. No full stop, so that a sentence may go on.
std::string SuspensionSentence(TDateTime until, TDateTime now);

// "1 second", "10 seconds", "1 minute", "2 minutes", "90 seconds".
std::string DurationText(int seconds);

}  // namespace tw
