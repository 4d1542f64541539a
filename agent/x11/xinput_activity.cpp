#include "agent/x11/xinput_activity.h"

#include <X11/extensions/XInput2.h>

#include <cstring>

namespace tw {

std::unique_ptr<XInputActivity> XInputActivity::create(Display* display, const AgentClock& clock) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return nullptr;
    // 2.2 delivers raw events also while another client holds a grab (a virtual
    // machine's window, a game, a dragged selection).
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
        return nullptr;
    std::unique_ptr<XInputActivity> source(new XInputActivity(display, clock, opcode));
    source->listen(true);
    return source;
}

XInputActivity::~XInputActivity() {
    muted_ = true;
    listen(false);
}

void XInputActivity::listen(bool on) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)];
    std::memset(bits, 0, sizeof bits);
    const ActivityKinds& kinds = this->kinds();
    if (on) {
        if (kinds.keyPress) XISetMask(bits, XI_RawKeyPress);
        if (kinds.mouseClick || kinds.mouseWheel) XISetMask(bits, XI_RawButtonPress);
        if (kinds.mouseMove) XISetMask(bits, XI_RawMotion);
    }
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XFlush(display_);
}

void XInputActivity::setKinds(const ActivityKinds& kinds) {
    RecordedActivity::setKinds(kinds);
    muted_ = false;
    listen(true);
}

void XInputActivity::rearm() {
    if (!muted_) return;
    muted_ = false;
    listen(true);
}

bool XInputActivity::counts(int type, int detail) const {
    const ActivityKinds& kinds = this->kinds();
    switch (type) {
        case XI_RawKeyPress:
            return kinds.keyPress;
        case XI_RawButtonPress:
            return detail >= 4 && detail <= 7 ? kinds.mouseWheel : kinds.mouseClick;
        case XI_RawMotion:
            return kinds.mouseMove;
        default:
            return false;
    }
}

bool XInputActivity::handleEvent(XEvent& event) {
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != opcode_) return false;
    if (!XGetEventData(display_, &cookie)) return true;
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    if (!muted_ && counts(cookie.evtype, raw->detail)) {
        note(clock_.now());
        muted_ = true;
        listen(false);
    }
    XFreeEventData(display_, &cookie);
    return true;
}

}  // namespace tw
