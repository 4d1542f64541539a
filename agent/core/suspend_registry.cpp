/*
 * Stores a reminder suspension as two settings values: load returns the end only while the flag
 * reads true, and save writes the end before the flag.
 */
#include "agent/core/suspend_registry.h"

#include "lib/float_format.h"
#include "lib/numbers.h"

namespace tw {

std::optional<TDateTime> RegistrySuspendStore::load() const {
    const auto suspended = VarToBool(settings_.ReadValue(kSuspendRemindersValue, false));
    if (!suspended.value_or(false)) return std::nullopt;
    return StrToFloatOrZero(VarToStr(settings_.ReadValue(kResumeDateTimeValue, std::string())));
}

bool RegistrySuspendStore::save(std::optional<TDateTime> until) {
    // The end first: whoever sees the flag finds it.
    if (until && !settings_.WriteValue(kResumeDateTimeValue, FormatFloat("0.0#######", *until))) return false;
    // Clearing a suspension writes only the flag as false and leaves the old end stored.
    return settings_.WriteValue(kSuspendRemindersValue, until.has_value());
}

}  // namespace tw
