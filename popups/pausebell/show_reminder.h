#pragma once

#include <string>

#include "popups/pausebell/reminder_arguments.h"

namespace tw {

class SoundOutput;

// Creates the reminder form, plays its sound and shows it until it is closed (or,
// with only the sound switched on, waits a second for the sound), running the event
// loop throughout. Returns the program's exit code.
int ShowReminder(const ReminderArguments& arguments, const std::string& programFolder, SoundOutput& sound);

}  // namespace tw
