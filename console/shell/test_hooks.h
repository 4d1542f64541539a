#pragma once

#include <cstdint>

// What the end-to-end tests may do that no user or peer can: with test hooks on
// (lib/test_hooks.h) the console main window also takes WM_COPYDATA with these
// tags, the data naming a control by its object name.
namespace tw {

// Triggers the action, as a click on its menu item or button would (queued).
inline constexpr std::uint64_t kTestTriggerAction = 0x7E570001;
// Answers the position of the progress bar; -1 when there is none of that name.
inline constexpr std::uint64_t kTestReadProgress = 0x7E570002;
// Answers 1 when the control is shown, 0 when it is hidden; -1 when there is none of that name.
inline constexpr std::uint64_t kTestReadVisible = 0x7E570003;

}  // namespace tw
