/*
 * Watches the whole display's keyboard and mouse through XInput2 raw events on an XCB connection
 * of its own, and tells RecordedActivity which seconds had input that counts. While the source
 * waits, waitFd gives the agent the connection's descriptor, and dispatch reads the events, notes
 * the first counted one and starts the counting. While it counts, waitFd gives -1 and needsPolling
 * is true. Each activeBetween call then drains what waited and either notes the second or ends the
 * counting. setKinds selects the raw events again, so the server sends only kinds that count.
 */
#include "agent/x11/xinput_activity.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace tw {

namespace {

// The default screen's root window of a connection opened on screen Number.
xcb_window_t rootOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen xcb_connect chose, stopping at the last one so that data stays valid if
    // the number is too large.
    for (int i = 0; i < number && screen.rem > 1; ++i)
        xcb_screen_next(&screen);
    return screen.data->root;
}

}  // namespace

std::unique_ptr<XInputActivity> XInputActivity::create(const char* displayName, const AgentClock& clock) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(displayName, &screen);
    // xcb_connect gives a connection object even when it fails, so every failure after it
    // disconnects.
    const auto fail = [connection] {
        xcb_disconnect(connection);
        return nullptr;
    };
    if (xcb_connection_has_error(connection)) return fail();
    // The extension data is cached by XCB and belongs to the connection, so it is not freed here.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (extension == nullptr || !extension->present) return fail();
    // 2.2 delivers raw events also while another client holds a grab (a virtual
    // machine's window, a game, a dragged selection).
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    // Accepts 2.2 and any later version; a failed request gives a null reply and counts as too
    // old.
    const bool recent = version != nullptr && (version->major_version > 2 ||
                                               (version->major_version == 2 && version->minor_version >= 2));
    // The reply is freed before the check, a null one included.
    std::free(version);
    if (!recent) return fail();
    std::unique_ptr<XInputActivity> source(
        new XInputActivity(connection, rootOf(connection, screen), extension->major_opcode, clock));
    source->listen(true);
    return source;
}

XInputActivity::~XInputActivity() {
    xcb_disconnect(connection_);
}

void XInputActivity::listen(bool on) {
    const ActivityKinds& kinds = this->kinds();
    std::uint32_t bits = 0;
    if (on) {
        if (kinds.keyPress) bits |= XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
        // Clicks and wheel turns both arrive as raw button presses; counts tells them apart by
        // button.
        if (kinds.mouseClick || kinds.mouseWheel) bits |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
        if (kinds.mouseMove) bits |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, bits};
    xcb_input_xi_select_events(connection_, root_, 1, &mask.head);
    // A round trip: the server listens before anything else happens.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XInputActivity::setKinds(const ActivityKinds& kinds) {
    RecordedActivity::setKinds(kinds);
    listen(true);
}

bool XInputActivity::counts(int type, std::uint32_t detail) const {
    const ActivityKinds& kinds = this->kinds();
    switch (type) {
        case XCB_INPUT_RAW_KEY_PRESS:
            return kinds.keyPress;
        case XCB_INPUT_RAW_BUTTON_PRESS:
            // Buttons 4 to 7 are the wheel turns. Detail 5 counts only when mouseWheel is on,
            // detail 1 only when mouseClick is.
            return detail >= 4 && detail <= 7 ? kinds.mouseWheel : kinds.mouseClick;
        case XCB_INPUT_RAW_MOTION:
            return kinds.mouseMove;
        default:
            return false;
    }
}

bool XInputActivity::readAll() {
    bool counted = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // Once one event has counted, the rest are only freed. The low 7 bits drop the flag of
        // events sent by another client.
        if (!counted && (event->response_type & 0x7F) == XCB_GE_GENERIC) {
            // The raw key, button and motion events share the layout of extension, event_type and
            // detail, so the button press type reads all three.
            const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
            if (raw->extension == opcode_) counted = counts(raw->event_type, raw->detail);
        }
        std::free(event);
    }
    return counted;
}

int XInputActivity::waitFd() const {
    // A broken connection would stay readable: it is no longer waited on.
    if (counting_ || xcb_connection_has_error(connection_)) return -1;
    return xcb_get_file_descriptor(connection_);
}

void XInputActivity::dispatch() {
    // The wake-up's own time is noted, and counting takes the descriptor out of the agent's wait.
    if (readAll() && !counting_) {
        note(clock_.now());
        counting_ = true;
    }
}

bool XInputActivity::activeBetween(AgentMillis from, AgentMillis to) {
    if (counting_) {
        // What waits came during the second being counted.
        if (readAll()) {
            // Events that waited unread during the second are noted at the second's start.
            note(from);
        } else {
            counting_ = false;  // a quiet second: the next input wakes the agent again
        }
    }
    return RecordedActivity::activeBetween(from, to);
}

}  // namespace tw
