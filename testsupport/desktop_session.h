#pragma once

#include <functional>
#include <optional>
#include <string>

#include "testsupport/x11_test_support.h"

// A program's window through one session on a desktop with a window manager: the
// program opens its window, the window manager frames it, and the person closes it
// from the frame.
namespace tw::testing {

struct FramedSession {
    std::optional<ScreenRect> frame;  // where the frame stood; nothing when no window showed
    std::optional<int> exitCode;      // nothing when the program did not end
};

// Starts Program, waits for its window titled Title to be shown, then until Settled
// holds for its frame (or a few seconds have gone), and closes it as the window
// manager does. The frame is the last place seen.
FramedSession OpenAndCloseOnTheDesktop(XDisplay* display, const std::string& program,
                                       const std::string& title,
                                       const std::function<bool(const ScreenRect&)>& settled);

}  // namespace tw::testing
