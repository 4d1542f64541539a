#pragma once

#include <cstdlib>

#include "platform/message_bus.h"

// What the end-to-end tests may do that no user or peer can: with the environment
// variable TIDEWELL_TEST_HOOKS set to anything but "" or "0", the reminder's window
// also takes the registered message "TidewellTestPressButton" and presses the
// button its wParam names, as a click would.
namespace tw {

inline constexpr const char* kTestPressButtonName = "TidewellTestPressButton";
inline constexpr platform::WParam kTestPressExercises = 0;
inline constexpr platform::WParam kTestPressClose = 1;

inline bool TestHooksEnabled() {
    const char* value = std::getenv("TIDEWELL_TEST_HOOKS");
    return value != nullptr && *value != '\0' && !(value[0] == '0' && value[1] == '\0');
}

}  // namespace tw
