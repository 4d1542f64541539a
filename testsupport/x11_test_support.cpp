/*
 * Starts a virtual X server and a window manager for tests, injects input with the XTEST
 * extension, queries window properties, geometry and stacking, and acts as a system tray.
 * XvfbServer sets DISPLAY, which the later XOpenDisplay(nullptr) calls of WindowManager, FakeInput
 * and FakeTray use, so it comes first; it keeps a connection of its own open because the server is
 * told to end with its last client. FakeTray claims the tray selection on its own connection and
 * waits for dock requests and override-redirect maps by pumping that connection with PumpUntil.
 */
#include "testsupport/x11_test_support.h"

// The XTEST request is written by hand: its client library is no build dependency.
#include <X11/Xatom.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/xtestproto.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawnp takes the environment explicitly; passing environ hands on the DISPLAY and PATH set
// here.
extern char** environ;

namespace tw::testing {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

XvfbServer::XvfbServer(const std::string& screen) {
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of other programs; the dup2 onto descriptor 3 clears it on
    // that copy alone, so only Xvfb inherits the write end.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // -terminate: it ends with its last client.
    const char* argv[] = {"Xvfb",       "-displayfd", "3", "-nolisten",    "tcp",
                          "-terminate", "-screen",    "0", screen.c_str(), nullptr};
    const int result =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end lets read see end of file if Xvfb ends without writing.
    close(pipeFds[1]);
    if (result != 0) {
        pid_ = -1;
        close(pipeFds[0]);
        return;
    }
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // Reads until the display number ends with a newline, waiting at most 20 seconds: "1\n" gives
    // ":1".
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
        if (count <= 0) break;
        number.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeFds[0]);
    // With no number display_ stays empty, but pid_ is kept so end() still stops the server.
    if (number.find('\n') == std::string::npos) return;
    display_ = ":" + number.substr(0, number.find('\n'));
    setenv("DISPLAY", display_.c_str(), 1);
    // This connection keeps a -terminate server alive between the clients of one test; if it
    // fails, display_ is cleared though DISPLAY stays set.
    keeper_ = XOpenDisplay(display_.c_str());
    if (keeper_ == nullptr) display_.clear();
}

XvfbServer::~XvfbServer() {
    end();
}

// May be called more than once: pid_ is -1 after the first call, so the destructor's call only
// clears what is already clear.
void XvfbServer::end() {
    if (keeper_ != nullptr) XCloseDisplay(keeper_);
    keeper_ = nullptr;
    display_.clear();
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

WindowManager::WindowManager() {
    // A connection of its own, used only to watch the root window for the manager's check
    // property.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    // A failed spawn sets pid_ to -1, which skips the wait loop and the destructor's kill.
    if (posix_spawnp(&pid_, "openbox", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // It manages once it has named itself on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // Checks every 10 ms, for up to 20 seconds, that the root's check property holds exactly one
    // window.
    while (pid_ > 0 && !managing_ && Clock::now() < deadline) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        managing_ = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                       &type, &format, &count, &after, &data) == Success &&
                    count == 1;
        if (data != nullptr) XFree(data);
        if (!managing_) poll(nullptr, 0, 10);
    }
    XCloseDisplay(display);
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

FakeInput::FakeInput() : display_(XOpenDisplay(nullptr)) {
    int event = 0;
    int error = 0;
    // An opcode of zero records that there is no display or no XTEST extension.
    if (display_ == nullptr || !XQueryExtension(display_, "XTEST", &opcode_, &event, &error)) opcode_ = 0;
}

FakeInput::~FakeInput() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

void FakeInput::send(int type, unsigned detail, int x, int y) {
    // GetReq and SyncHandle refer to a variable named dpy, and the request is built under the
    // display lock.
    Display* dpy = display_;  // the name the request macros expect
    LockDisplay(dpy);
    xXTestFakeInputReq* req = nullptr;
    GetReq(XTestFakeInput, req);
    req->reqType = static_cast<CARD8>(opcode_);
    req->xtReqType = X_XTestFakeInput;
    req->type = static_cast<BYTE>(type);
    req->detail = static_cast<BYTE>(detail);
    req->time = CurrentTime;
    req->root = None;
    req->rootX = static_cast<INT16>(x);
    req->rootY = static_cast<INT16>(y);
    // Root None with CurrentTime means the current root and the time the server handles it; rootX
    // and rootY matter only for motion.
    req->deviceid = 0;
    UnlockDisplay(dpy);
    SyncHandle();
    // Waits until the server has handled the fake event, so the caller sees its effects after
    // return.
    XSync(dpy, False);
}

void FakeInput::key(unsigned keycode) {
    send(KeyPress, keycode);
    send(KeyRelease, keycode);
}

void FakeInput::click(unsigned button) {
    send(ButtonPress, button);
    send(ButtonRelease, button);
}

void FakeInput::moveTo(int x, int y) {
    // Detail 0 makes the motion absolute, in root coordinates.
    send(MotionNotify, 0, x, y);
}

std::string WindowClass(XDisplay* display, XWindow window) {
    XClassHint hint{};
    // The class part of WM_CLASS, or empty when the window has none.
    if (!XGetClassHint(display, window, &hint)) return {};
    std::string name = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

XWindow FindWindowNamed(Display* display, const std::string& name, bool shown) {
    // Depth-first over the whole tree from the root, testing each window before its children;
    // returns the first whose WM_NAME equals Name and, with Shown, that is also viewable; 0 when
    // none is.
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        char* title = nullptr;
        if (XFetchName(display, window, &title) && title != nullptr) {
            const bool same = name == title;
            XFree(title);
            if (same && (!shown || ScreenRectOf(display, window))) return window;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) && children != nullptr) {
            pending.insert(pending.end(), children, children + count);
            XFree(children);
        }
    }
    return 0;
}

std::vector<std::string> AtomsOf(Display* display, XWindow window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    // Reads up to 64 atoms, returned by name; empty when the property is absent or not of type
    // ATOM.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &left, &data) != Success ||
        data == nullptr)
        return names;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        char* name = XGetAtomName(display, atoms[i]);
        if (name != nullptr) names.emplace_back(name);
        XFree(name);
    }
    XFree(data);
    return names;
}

std::optional<unsigned long> CardinalOf(Display* display, XWindow window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1, False, XA_CARDINAL,
                           &type, &format, &count, &left, &data) != Success ||
        data == nullptr)
        return std::nullopt;
    const std::optional<unsigned long> value =
        // Xlib widens 32-bit items to a long, extending their sign.
        count > 0 ? std::optional<unsigned long>(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul)
                  : std::nullopt;
    XFree(data);
    return value;
}

SizeHints NormalHintsOf(Display* display, XWindow window) {
    XSizeHints hints{};
    long supplied = 0;
    SizeHints sizes;
    // Each size is set only when the hints carry its flag.
    if (!XGetWMNormalHints(display, window, &hints, &supplied)) return sizes;
    if ((hints.flags & PMinSize) != 0) sizes.minimum = std::make_pair(hints.min_width, hints.min_height);
    if ((hints.flags & PBaseSize) != 0) sizes.base = std::make_pair(hints.base_width, hints.base_height);
    return sizes;
}

std::optional<ScreenRect> ScreenRectOf(Display* display, XWindow window) {
    XWindowAttributes attributes{};
    Window child = 0;
    ScreenRect rect;
    // Only a viewable window counts, one that is mapped with all its ancestors mapped; x and y are
    // its top-left corner on the root.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rect.x, &rect.y, &child))
        return std::nullopt;
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

std::optional<ScreenRect> FrameRectOf(Display* display, XWindow window) {
    // Climbs to the ancestor whose parent is the root: the window manager's frame when the window
    // has been reparented, else the window itself.
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) return ScreenRectOf(display, window);
        window = parent;
    }
}

bool ClickFromBottomRight(Display* display, XWindow window, int left, int up,
                          std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::optional<ScreenRect> at;
    // Waits up to Timeout for the window to become viewable before clicking.
    while (!(at = ScreenRectOf(display, window)) && Clock::now() < deadline)
        poll(nullptr, 0, 10);  // <thread> does not build beside Xlibint's macros
    if (!at) return false;
    FakeInput mouse;
    if (!mouse.available()) return false;
    // Left and Up are taken back from the bottom-right corner: at 100,50 with 400x300, Left 10 and
    // Up 5 give 490,345; the click is button 1.
    mouse.moveTo(at->x + at->width - left, at->y + at->height - up);
    mouse.click(1);
    return true;
}

XWindow MapWindowOver(Display* display, const ScreenRect& area) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 0, 0, 0);
    XMapRaised(display, window);
    XSync(display, False);
    return window;
}

bool StacksAbove(Display* display, XWindow upper, XWindow lower) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are compared, so a reparented window must be given by its
    // frame.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    // Bottom first: Lower must come before Upper.
    bool lowerSeen = false;
    bool above = false;
    for (unsigned i = 0; i < count && !above; ++i) {
        lowerSeen = lowerSeen || children[i] == lower;
        above = lowerSeen && children[i] == upper;
    }
    XFree(children);
    return above;
}

std::pair<int, int> ScreenSize(Display* display) {
    return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

void CloseAsTheWindowManagerDoes(Display* display, XWindow window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void TolerateXErrors() {
    // Every X error is ignored instead of going to Xlib's default handler, which ends the process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

bool PumpUntil(Display* display, const std::function<void(XEvent&)>& handle,
               const std::function<bool()>& done, std::chrono::milliseconds timeout, Display* other) {
    // Syncing Other first has the server handle its requests before this connection's events are
    // read.
    if (other != nullptr) XSync(other, False);
    XSync(display, False);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Handles every queued event before testing Done, then waits at most 10 ms for more on the
        // connection's descriptor.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            handle(event);
        }
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, 10);
    }
}

FakeTray::FakeTray() : display_(XOpenDisplay(nullptr)) {
    const Window root = DefaultRootWindow(display_);
    // A 200x40 tray window at 0,560 on the default root.
    window_ = XCreateSimpleWindow(display_, root, 0, 560, 200, 40, 0, 0, 0);
    XMapWindow(display_, window_);
    // Override-redirect windows the agent maps (its menu) are seen from here.
    XSelectInput(display_, root, SubstructureNotifyMask);
    const Atom selection = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
    // Owning _NET_SYSTEM_TRAY_S0 and announcing it with MANAGER on the root is how tray clients of
    // screen 0 learn there is a tray.
    XSetSelectionOwner(display_, selection, window_, CurrentTime);
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = root;
    announce.xclient.message_type = XInternAtom(display_, "MANAGER", False);
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = CurrentTime;
    announce.xclient.data.l[1] = static_cast<long>(selection);
    announce.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display_, root, False, StructureNotifyMask, &announce);
    XSync(display_, False);
}

FakeTray::~FakeTray() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

void FakeTray::setIconSize(unsigned long size) {
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_SYSTEM_TRAY_ICON_SIZE", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
    XSync(display_, False);
}

void FakeTray::vanish() {
    // Ending the connection drops its windows and the tray selection, and the save set moves a
    // docked icon back to the root; display_ is null afterwards, so the destructor skips it.
    XCloseDisplay(display_);
    display_ = nullptr;
}

void FakeTray::destroyWindow() {
    XDestroyWindow(display_, window_);
    // Only the window goes; the connection stays open.
    XSync(display_, False);
}

Window FakeTray::awaitWindow(const std::function<Window(const XEvent&)>& pick,
                             const std::function<void()>& pump, std::chrono::milliseconds timeout) {
    Window found = 0;
    const auto deadline = Clock::now() + timeout;
    // Alternates the caller's Pump with 20 ms pumps of the tray connection; Pick returns a
    // non-zero window to stop, and the first such window is kept.
    while (found == 0 && Clock::now() < deadline) {
        if (pump) pump();
        PumpUntil(
            display_, [&](XEvent& event) { found = found != 0 ? found : pick(event); },
            [&] { return found != 0; }, std::chrono::milliseconds(20));
    }
    return found;
}

Window FakeTray::awaitDock(const std::function<void()>& pump, std::chrono::milliseconds timeout) {
    const Atom opcode = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Window icon = awaitWindow(
        [opcode](const XEvent& event) -> Window {
            // A dock request has opcode 0 in data.l[1] and the icon window in data.l[2].
            const bool dock = event.type == ClientMessage && event.xclient.message_type == opcode &&
                              event.xclient.data.l[1] == 0;
            return dock ? static_cast<Window>(event.xclient.data.l[2]) : 0;
        },
        pump, timeout);
    if (icon != 0) {
        // Embed it as a tray does: should the tray end, the icon goes back to the root.
        XAddToSaveSet(display_, icon);
        XReparentWindow(display_, icon, window_, 0, 0);
        XMapWindow(display_, icon);
        XSync(display_, False);
    }
    return icon;
}

Window FakeTray::awaitPopup(const std::function<void()>& pump, std::chrono::milliseconds timeout) {
    return awaitWindow(
        [](const XEvent& event) -> Window {
            // Seen through the root's SubstructureNotify selection made in the constructor.
            return event.type == MapNotify && event.xmap.override_redirect ? event.xmap.window : 0;
        },
        pump, timeout);
}

void FakeTray::button(Window window, bool press, unsigned button, int x, int y) {
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display_);
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.x_root = 400;
    event.xbutton.y_root = 580;
    event.xbutton.same_screen = True;
    // Reaches only clients that selected the press or release mask on that window, and arrives
    // marked as sent by a client.
    XSendEvent(display_, window, False, press ? ButtonPressMask : ButtonReleaseMask, &event);
    XSync(display_, False);
}

}  // namespace tw::testing
