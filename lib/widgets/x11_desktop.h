#pragma once

#include <string>

// The X11 side of a program's start and of its pop-ups, kept apart from Qt's
// headers, which the X headers' macros would upset.
struct _XDisplay;

namespace tw {

// Empty when the X display Name answers; else why not, as a sentence part.
std::string XDisplayProblem(const char* name);

// On an unmapped window: on every workspace, above other windows when Above,
// neither on the taskbar nor in the pager.
void SetX11PopupHints(_XDisplay* display, unsigned long window, bool above);

}  // namespace tw
