#pragma once

#include <string>

#include "popups/pausebell/core/reminder_arguments.h"

namespace tw {

// Creates the reminder form (which tells the caller its window), reads what the
// reminder shows, hands it to the form, plays its sound and shows it until it is
// closed (or, with only the sound switched on, waits a second for the sound),
// running the event loop throughout. The sound starts as soon as the reminder has been painted, so
// that loading the sound output never holds the reminder back. Returns the
// program's exit code.
int ShowReminder(const ReminderArguments& arguments, const std::string& programFolder);

}  // namespace tw
