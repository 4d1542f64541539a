/*
 * Two Xlib helpers. One opens a display and closes it at once, only to learn whether it answers.
 * The other writes window-manager state and desktop properties onto a window.
 */
#include "lib/widgets/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <initializer_list>
#include <vector>

namespace tw {

std::string XDisplayProblem(const char* name) {
    // A null or empty name is reported before XOpenDisplay, which, given null, would fall back to
    // the DISPLAY variable.
    if (name == nullptr || *name == '\0') return "no display is set (DISPLAY is empty)";
    Display* display = XOpenDisplay(name);
    if (display == nullptr) return "the display " + std::string(name) + " does not answer";
    XCloseDisplay(display);
    return {};
}

void SetX11PopupHints(Display* display, unsigned long window, bool above) {
    // Atoms are interned with only_if_exists False, so they are created if the server does not
    // know them yet.
    std::vector<Atom> states;
    for (const char* name :
         {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        states.push_back(XInternAtom(display, name, False));
    if (above) states.push_back(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    // Qt merges its own states (above, stays on top) with these when it maps the window.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
    // With format 32, Xlib reads property data as C longs, so the value is held in a long.
    // 0xFFFFFFFF is the desktop number that means every desktop.
    const long everyDesktop = 0xFFFFFFFF;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&everyDesktop), 1);
    // Flushes so that both properties reach the server before the window is mapped.
    XFlush(display);
}

}  // namespace tw
