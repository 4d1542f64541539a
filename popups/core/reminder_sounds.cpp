/*
 * Maps a reminder kind and a sound code from 1 to 3 onto the shared sound table, and gives nothing
 * for any other code.
 */
#include "popups/core/reminder_sounds.h"

namespace tw {

std::optional<std::string_view> ReminderSoundName(ReminderKind kind, int32_t code) {
    if (code < 1 || code > 3) return std::nullopt;
    const int32_t entry = kind == ReminderKind::MicroPause ? code - 1 : code + 2;
    return kReminderSoundTable[static_cast<size_t>(entry)];
}

}  // namespace tw
