#pragma once

#include <cstdlib>

// What end-to-end tests may do that no user or peer can is switched on by the
// environment variable TIDEWELL_TEST_HOOKS (anything but "" or "0"); each program
// says which hooks it then offers.
namespace tw {

// The pop-ups' hook: the registered message that presses the button its wParam
// names, as a click would (each pop-up lists its buttons' numbers).
inline constexpr const char* kTestPressButtonName = "TidewellTestPressButton";

inline bool TestHooksEnabled() {
    const char* value = std::getenv("TIDEWELL_TEST_HOOKS");
    return value != nullptr && *value != '\0' && !(value[0] == '0' && value[1] == '\0');
}

}  // namespace tw
