#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_bus.h"

namespace tw {

// Pausebell's command line: Pausebell <window> <kind>.
struct ReminderArguments {
    // The window told about the reminder; every top-level window when the first
    // argument is missing or not a number.
    platform::WindowHandle caller = platform::HWND_BROADCAST;
    // 0 micro-pause, 1 exercise break; the low 8 bits of the second argument, 0 when
    // it is missing or not a number. Other values show no reminder.
    uint8_t kind = 0;
};

// Arguments: the command line's arguments after the program's own name.
ReminderArguments ParseReminderArguments(const std::vector<std::string>& arguments);

// Whether Caller is the monitoring agent's window. The agent closes the reminders
// it starts once their break has been taken; no other caller ever closes one.
bool CallerClosesTheReminder(platform::WindowHandle caller);

// --help (or -h) as the first argument asks for the usage instead of a reminder.
bool WantsReminderUsage(const std::vector<std::string>& arguments);
extern const char* const kReminderUsage;

}  // namespace tw
