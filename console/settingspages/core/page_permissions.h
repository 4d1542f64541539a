#pragma once

#include <string_view>

#include "lib/addin_settings.h"
#include "lib/break_settings_elements.h"

// Which controls of the micro-pause and exercise-break pages a managed
// installation may lock, and the member of the settings document's permission
// groups that unlocks each. Controls without a member are never locked.
namespace tw {

struct PermissionLock {
    std::string_view control;  // the control's object name on its page
    std::string_view group;
    std::string_view member;
    // The break set is made read-only rather than disabled, so its timeline moves on.
    bool readOnly = false;
};

inline constexpr PermissionLock kMicroPauseLocks[] = {
    {"ChkMPEnabled", element::MPPermissions, element::MPEnabled},
    {"MPMBreakSet1", element::MPPermissions, element::MPBreakSet, true},
    {"ChkVisualRem", element::MPPermissions, element::UseMPVisual},
    {"ChkAudRem", element::MPPermissions, element::UseMPSound},
    {"CmbRemStyle", element::MPPermissions, element::MPReminderStyle},
    {"CmbRemSound", element::MPPermissions, element::MPReminderSound},
    {"MPQuotesFile", element::MPPermissions, element::MPQuotesFile},
};

inline constexpr PermissionLock kExerciseBreakLocks[] = {
    {"ChkEBEnabled", element::EBPermissions, element::EBEnabled},
    {"EBBreakSet", element::EBPermissions, element::EBBreakSet, true},
    {"ChkVisualRem", element::EBPermissions, element::UseEBVisual},
    {"ChkAudRem", element::EBPermissions, element::UseEBSound},
    {"CmbRemStyle", element::EBPermissions, element::EBReminderStyle},
    {"CmbRemSound", element::EBPermissions, element::EBReminderSound},
    {"ChkEnforce", element::EBPermissions, element::EBEnforcedBreak},
    {"ChkAudDesc", element::EBPermissions, element::DescExAudibly},
};

// May a managed user change the control's setting? Only when the member reads
// true in the document's add-in view; a missing member locks it.
inline bool Permitted(const TClientAddInSettings& view, const PermissionLock& lock) {
    return view.GetBool(PermissionKey(lock.group, lock.member));
}

}  // namespace tw
