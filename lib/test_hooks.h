#pragma once

#include <cstdint>
#include <cstdlib>

// What end-to-end tests may do that no user or peer can is switched on by the
// environment variable TIDEWELL_TEST_HOOKS (anything but "" or "0"); each program
// says which hooks it then offers.
namespace tw {

// The pop-ups' hook: the registered message that presses the button its wParam
// names, as a click would (each pop-up lists its buttons' numbers).
inline constexpr const char* kTestPressButtonName = "TidewellTestPressButton";

// The console's hooks: its main window also takes WM_COPYDATA with these tags, the
// data naming a control by its object name. Here rather than in the console, so that
// the tests of the programs around it can drive it too.
// Triggers the action, as a click on its menu item or button would (queued).
inline constexpr std::uint64_t kTestTriggerAction = 0x7E570001;
// Answers the position of the progress bar; -1 when there is none of that name.
inline constexpr std::uint64_t kTestReadProgress = 0x7E570002;
// Answers 1 when the control is shown, 0 when it is hidden; -1 when there is none of that name.
inline constexpr std::uint64_t kTestReadVisible = 0x7E570003;
// Follows the label's link, as a click on it would (queued); 0 when it shows none,
// -1 when there is no label of that name.
inline constexpr std::uint64_t kTestFollowLink = 0x7E570004;

inline bool TestHooksEnabled() {
    const char* value = std::getenv("TIDEWELL_TEST_HOOKS");
    return value != nullptr && *value != '\0' && !(value[0] == '0' && value[1] == '\0');
}

}  // namespace tw
