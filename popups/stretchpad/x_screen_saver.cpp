/*
 * Opens an X connection of its own, checks that the screen saver extension is there at version 1.1
 * or later, and suspends the screen saver on that connection; the destructor resumes it and closes
 * the connection. On any failure the connection is closed, display_ stays null and problem_ says
 * why.
 */
#include "popups/stretchpad/x_screen_saver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tw {

XScreenSaverSuspension::XScreenSaverSuspension() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        problem_ = "no X display";
        return;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Suspending came with version 1.1 of the extension.
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase) ||
        !XScreenSaverQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 1)) {
        problem_ = "the X server has no screen saver extension 1.1";
        XCloseDisplay(display);
        return;
    }
    XScreenSaverSuspend(display, True);
    // Done before the coach's window shows, which another connection brings.
    XSync(display, False);
    // Set only once the suspension is done, so a null display_ tells both holds() and the
    // destructor that there is nothing to undo.
    display_ = display;
}

XScreenSaverSuspension::~XScreenSaverSuspension() {
    if (display_ == nullptr) return;
    XScreenSaverSuspend(display_, False);
    XCloseDisplay(display_);
}

}  // namespace tw
