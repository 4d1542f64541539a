#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "agent/x11/tray_menu.h"
#include "agent/x11/x_text.h"

// The tray icon's menu on the screen: a window of its items that holds the pointer
// and keyboard while it is open, so that a click elsewhere or Escape closes it.
namespace tw {

class TrayMenuWindow {
  public:
    TrayMenuWindow(Display* display, XText& text);
    ~TrayMenuWindow();
    TrayMenuWindow(const TrayMenuWindow&) = delete;
    TrayMenuWindow& operator=(const TrayMenuWindow&) = delete;

    // Opens the menu at the point of the screen (RootX, RootY), below it when there
    // is room, else above it.
    void open(const std::vector<TrayMenuItem>& items, int rootX, int rootY);
    void close();
    // The items changed while the menu is open.
    void update(const std::vector<TrayMenuItem>& items);
    Window window() const { return window_; }
    // Takes an event of the menu's window; the command of the item chosen, if any.
    std::optional<TrayCommand> handleEvent(const XEvent& event);

  private:
    void draw();

    Display* display_;
    XText& text_;
    int screen_;
    Window window_ = 0;
    std::vector<TrayMenuItem> items_;
    TrayMenuLayout layout_;
    int hover_ = -1;
    bool armed_ = false;  // the pointer has moved or pressed in the menu since it opened
};

}  // namespace tw
