#pragma once

#include "lib/test_hooks.h"
#include "platform/message_bus.h"

// What the end-to-end tests may do that no user or peer can: with the environment
// variable TIDEWELL_TEST_HOOKS set to anything but "" or "0", the coach's window
// also takes the registered message kTestPressButtonName (lib/test_hooks.h) and
// presses the button, or picks the menu item, its wParam names, as a click would.
namespace tw {

inline constexpr platform::WParam kTestPressCloseButton = 0;
inline constexpr platform::WParam kTestPickExit = 1;

}  // namespace tw
