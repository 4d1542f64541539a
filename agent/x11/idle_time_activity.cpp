/*
 * Asks the XScreenSaver extension how long the display has been idle, turns that into the moment
 * of the last input, and caches it for 200 ms; activeBetween judges a whole span by that one
 * moment.
 */
#include "agent/x11/idle_time_activity.h"

#include <X11/extensions/scrnsaver.h>

namespace tw {

std::unique_ptr<IdleTimeActivity> IdleTimeActivity::create(Display* display, const AgentClock& clock) {
    int event = 0;
    int error = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error)) return nullptr;
    return std::unique_ptr<IdleTimeActivity>(new IdleTimeActivity(display, clock));
}

AgentMillis IdleTimeActivity::lastInput() {
    const AgentMillis now = clock_.now();
    // Example: after a query at 1000, a call at 1150 reuses the cached value and one at 1200 asks
    // again; askedAt_ of -1 forces the first query.
    if (askedAt_ >= 0 && now - askedAt_ < 200) return lastInput_;
    XScreenSaverInfo info{};
    // A failed query keeps the previous lastInput_, -1 before any success.
    if (XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info)) {
        lastInput_ = now - clock_.span(std::chrono::milliseconds(info.idle));
    }
    askedAt_ = now;
    return lastInput_;
}

bool IdleTimeActivity::activeBetween(AgentMillis from, AgentMillis to) {
    // Only the last input is known: a second counts when input came in it or later.
    static_cast<void>(to);
    return counted_ && lastInput() >= from;
}

}  // namespace tw
