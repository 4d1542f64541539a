/*
 * Wraps one Xlib connection and what hangs off it: open installs process-wide error handlers
 * before connecting. The session then builds the activity source on first request, XInput2 on its
 * own connection first and else XScreenSaver idle time on this one, and builds a tray icon on this
 * Display when asked. The owning loop waits on fd() and activityFd(), checks pending() before
 * sleeping, calls dispatch() or activityDispatch(), and uses dueIn() to bound its wait for the
 * tray's timed message. A lost connection runs the callback stored by onLost and then ends the
 * process.
 */
#include "agent/x11/display_session.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>

#include "agent/x11/idle_time_activity.h"
#include "agent/x11/tray_icon.h"
#include "agent/x11/xinput_activity.h"
#include "lib/logger.h"

namespace tw {

namespace {

// Set by onLost and cleared by the destructor; a file-level variable because the Xlib I/O error
// handler receives no context, so it holds one callback for the whole process.
std::function<void()> connectionLost;

// Installed so that protocol errors are only traced instead of reaching Xlib's default handler,
// which prints and exits; Xlib ignores the return value.
int onProtocolError(Display*, XErrorEvent* error) {
    // A window of a tray that has just gone, and the like: nothing to stop for.
    TLogger::Trace("[AGENT] X error " + std::to_string(error->error_code) + " on request " +
                   std::to_string(error->request_code));
    return 0;
}

// Xlib expects an I/O error handler not to return, so after the callback the process leaves
// through _exit, which skips atexit handlers and static destructors.
[[noreturn]] int onConnectionLost(Display*) {
    TLogger::Trace("[AGENT] The display connection was lost");
    if (connectionLost) connectionLost();
    _exit(1);
}

}  // namespace

struct DisplaySession::State {
    Display* display = nullptr;
    std::unique_ptr<ActivitySource> activity;
    XInputActivity* xinput = nullptr;  // the activity, when it takes events
    std::unique_ptr<TrayIcon> tray;
};

DisplaySession::DisplaySession(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<DisplaySession> DisplaySession::open(std::string* problem) {
    // Handlers go in before XOpenDisplay so errors from the first requests are caught too; they
    // are process-wide and stay installed after the session ends.
    XSetErrorHandler(onProtocolError);
    XSetIOErrorHandler(onConnectionLost);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        // XDisplayName(nullptr) gives the name XOpenDisplay tried, from $DISPLAY, which lets the
        // message tell an unset variable from a server that does not answer.
        const char* name = XDisplayName(nullptr);
        *problem = name == nullptr || *name == '\0' ? "no display is set (DISPLAY is empty)"
                                                    : "the display " + std::string(name) + " does not answer";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->display = display;
    // Plain new because the constructor is private and make_unique cannot reach it.
    return std::unique_ptr<DisplaySession>(new DisplaySession(std::move(state)));
}

std::string DisplaySession::name() const {
    return DisplayString(state_->display);
}

void DisplaySession::onLost(std::function<void()> lost) {
    connectionLost = std::move(lost);
}

DisplaySession::~DisplaySession() {
    // The callback is cleared so no later I/O error reaches it; tray and activity are destroyed
    // before XCloseDisplay because both were built on this Display.
    connectionLost = nullptr;
    state_->tray.reset();
    state_->activity.reset();
    XCloseDisplay(state_->display);
}

// Built on the first call and kept, so later calls return the same source and ignore Clock; the
// result is null when neither XInput2 nor XScreenSaver is available.
ActivitySource* DisplaySession::activity(const AgentClock& clock) {
    if (!state_->activity) {
        if (auto xinput = XInputActivity::create(DisplayString(state_->display), clock)) {
            // Kept as a raw pointer so activityFd and activityDispatch reach the XInput-specific
            // methods; it stays null for the idle-time source.
            state_->xinput = xinput.get();
            state_->activity = std::move(xinput);
        } else {
            state_->activity = IdleTimeActivity::create(state_->display, clock);
        }
    }
    return state_->activity.get();
}

void DisplaySession::showTray(std::function<void(TrayCommand)> run,
                              std::function<std::vector<std::string>()> status) {
    state_->tray = std::make_unique<TrayIcon>(state_->display, std::move(run), std::move(status));
}

void DisplaySession::tell(const std::string& message) {
    if (state_->tray) state_->tray->tell(message);
}

// A message already past its time gives 0 ms so the loop wakes at once and dispatch's tick hides
// it; ceil turns e.g. 0.4 ms left into 1 ms instead of 0, so the loop does not wake before the
// deadline.
std::optional<std::chrono::milliseconds> DisplaySession::dueIn() const {
    if (!state_->tray || !state_->tray->due()) return std::nullopt;
    const auto left = *state_->tray->due() - TrayBubble::Clock::now();
    return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(left));
}

void DisplaySession::setSuspended(bool suspended) {
    if (state_->tray) state_->tray->setSuspended(suspended);
}

// -1 for the idle-time source, which is polled instead of waited on.
int DisplaySession::activityFd() const {
    return state_->xinput != nullptr ? state_->xinput->waitFd() : -1;
}

void DisplaySession::activityDispatch() {
    if (state_->xinput != nullptr) state_->xinput->dispatch();
}

int DisplaySession::fd() const {
    return ConnectionNumber(state_->display);
}

bool DisplaySession::pending() {
    // Only what Xlib has already read: anything still on the socket makes it readable.
    return XEventsQueued(state_->display, QueuedAlready) > 0;
}

void DisplaySession::dispatch() {
    // Tick runs before reading so an expired message goes even when no event came, as when the
    // loop woke only because of dueIn.
    if (state_->tray) state_->tray->tick();
    // One read of what has come, then every event it brought (and any the handlers'
    // requests brought with their replies), without asking the socket again.
    XEventsQueued(state_->display, QueuedAfterReading);
    while (XEventsQueued(state_->display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(state_->display, &event);
        // Events the tray does not take are read and dropped.
        if (state_->tray) state_->tray->handleEvent(event);
    }
}

}  // namespace tw
