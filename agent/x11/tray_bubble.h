#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "agent/x11/x_text.h"

// A small framed note beside the tray icon: the icon's tooltip while the pointer
// rests on it, or a message the agent has for the person, which stays until it is
// clicked or its time is up.
namespace tw {

class TrayBubble {
  public:
    using Clock = std::chrono::steady_clock;

    TrayBubble(Display* display, XText& text);
    ~TrayBubble();
    TrayBubble(const TrayBubble&) = delete;
    TrayBubble& operator=(const TrayBubble&) = delete;

    // Shows Lines (each wrapped to a sensible width) next to the point (X, Y) of the
    // screen, where the icon is; until Until when given, else until hidden.
    void show(const std::vector<std::string>& lines, int x, int y,
              std::optional<Clock::time_point> until = {});
    void hide();
    bool shown() const { return window_ != 0; }
    Window window() const { return window_; }
    // When the bubble is due to go; nothing when it has no time limit.
    std::optional<Clock::time_point> until() const { return until_; }
    // Takes an event of the bubble's window; a click hides it.
    bool handleEvent(const XEvent& event);

  private:
    void draw();

    Display* display_;
    XText& text_;
    int screen_;
    Window window_ = 0;
    std::vector<std::string> lines_;
    int width_ = 0;
    int height_ = 0;
    std::optional<Clock::time_point> until_;
};

}  // namespace tw
