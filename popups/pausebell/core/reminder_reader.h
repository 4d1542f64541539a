#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "popups/pausebell/core/reminder_setup.h"

namespace tw {

// Reads everything the reminder of Kind shows, so that the form only displays it:
// the user's break preferences from the add-in settings file that applies, the
// translated texts from LanguageFolder, the next quote (advancing QuoteIndex) for a
// micro-pause, the sound file and the assistant's actor file from ProgramFolder.
// Nothing for a kind other than 0 or 1. Never fails otherwise: what cannot be read
// gives the defaults, the default quote or no assistant.
std::optional<ReminderSetup> ReadReminderSetup(uint8_t kind, const std::string& programFolder,
                                               const std::string& languageFolder);

}  // namespace tw
