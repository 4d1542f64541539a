#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the X tests need: a private virtual display, input injected into it as if
// typed or clicked, and a stand-in for the desktop's tray. The X headers stay out
// of this one, so that their macros do not reach the tests' other headers.
struct _XDisplay;
union _XEvent;

namespace tw::testing {

using XDisplay = ::_XDisplay;
using XWindow = unsigned long;

// Xvfb on a free display number, set as $DISPLAY for the test and what it starts.
class XvfbServer {
  public:
    // Screen as Xvfb takes it: width x height x depth.
    explicit XvfbServer(const std::string& screen = "800x600x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !display_.empty(); }
    // Ends the server at once, as the end of a desktop session does; $DISPLAY still
    // names it.
    void end();
    const std::string& display() const { return display_; }
    // A connection of the test's own to the server, for looking at its windows.
    XDisplay* connection() const { return keeper_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    // The server ends with its last client: this one keeps it up while the test
    // runs, and lets it end should the test die.
    XDisplay* keeper_ = nullptr;
};

// A real window manager (openbox) on $DISPLAY, managing from construction until
// it is destroyed: it frames, places and closes windows as on a desktop.
class WindowManager {
  public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool running() const { return managing_; }

  private:
    pid_t pid_ = -1;
    bool managing_ = false;
};

// Input through the XTEST extension, on its own connection.
class FakeInput {
  public:
    FakeInput();
    ~FakeInput();
    bool available() const { return opcode_ != 0; }
    void key(unsigned keycode = 38);
    void click(unsigned button);
    void moveTo(int x, int y);

  private:
    void send(int type, unsigned detail, int x = 0, int y = 0);
    XDisplay* display_;
    int opcode_ = 0;
};

// Handles Display's waiting events with Handle until Done holds, waiting for more
// up to Timeout. Both connections are synchronised first, so that what was
// requested on Other has reached Display.
// Counts X errors instead of ending the process, as the agent does.
void TolerateXErrors();

bool PumpUntil(XDisplay* display, const std::function<void(_XEvent&)>& handle,
               const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10), XDisplay* other = nullptr);

// The class of a window's WM_CLASS hint.
std::string WindowClass(XDisplay* display, XWindow window);

// A window of the screen whose WM_NAME is Name (searched below the root), 0 when none.
// Shown: only a window that is shown counts (a toolkit may name hidden ones alike).
XWindow FindWindowNamed(XDisplay* display, const std::string& name, bool shown = false);
// The names of the atoms a property holds (a window's _NET_WM_STATE, say).
std::vector<std::string> AtomsOf(XDisplay* display, XWindow window, const char* property);
// Width and height of the display's screen.
std::pair<int, int> ScreenSize(XDisplay* display);
// The first number a CARDINAL property holds, or nothing.
std::optional<unsigned long> CardinalOf(XDisplay* display, XWindow window, const char* property);
// The sizes a window's WM_NORMAL_HINTS ask for, as the server holds them.
struct SizeHints {
    std::optional<std::pair<int, int>> minimum;  // width and height, when given
    std::optional<std::pair<int, int>> base;
};
SizeHints NormalHintsOf(XDisplay* display, XWindow window);
// Where a window lies on the screen: its top left corner in root coordinates, its
// size. Nothing while the window is not shown (not mapped, or inside one that is not).
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
std::optional<ScreenRect> ScreenRectOf(XDisplay* display, XWindow window);
// The same for the window's frame: the window manager's window around it (the
// window itself when unframed).
std::optional<ScreenRect> FrameRectOf(XDisplay* display, XWindow window);
// Clicks the first button Left and Up pixels from Window's bottom right corner once
// the window is shown; false when it was not shown within Timeout.
bool ClickFromBottomRight(XDisplay* display, XWindow window, int left, int up,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
// A plain window of Display's own over Area, mapped on top of the others.
XWindow MapWindowOver(XDisplay* display, const ScreenRect& area);
// Whether Upper lies above Lower among the root's children (both being children of the root).
bool StacksAbove(XDisplay* display, XWindow upper, XWindow lower);
// What a window manager sends when the person closes a window: WM_DELETE_WINDOW.
void CloseAsTheWindowManagerDoes(XDisplay* display, XWindow window);

// The desktop's tray: owns the tray selection, announces itself, takes dock
// requests and embeds the icons.
class FakeTray {
  public:
    FakeTray();
    ~FakeTray();
    XDisplay* display() const { return display_; }
    // Says the size the tray's icons should be (_NET_SYSTEM_TRAY_ICON_SIZE).
    void setIconSize(unsigned long size);
    // The icon window of the next dock request; 0 when none came in time. Pump
    // runs the docking side meanwhile (when it is in this process).
    XWindow awaitDock(const std::function<void()>& pump = {},
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Sends a button press (or release) to a window, at a point of it.
    void button(XWindow window, bool press, unsigned button, int x, int y);
    // The next override-redirect window mapped on the screen (a menu); 0 when none.
    XWindow awaitPopup(const std::function<void()>& pump = {},
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The tray ends: its connection closes, the icons it embedded go back to the root.
    void vanish();
    // The tray destroys its window, with the icons in it.
    void destroyWindow();

  private:
    // The first window Pick names in an event (0: none) within Timeout.
    XWindow awaitWindow(const std::function<XWindow(const _XEvent&)>& pick, const std::function<void()>& pump,
                        std::chrono::milliseconds timeout);

    XDisplay* display_;
    XWindow window_ = 0;
};

}  // namespace tw::testing
