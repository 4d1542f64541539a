#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

// Text for the agent's own little windows (the tray's menu, tooltip and messages)
// in the desktop's anti-aliased sans-serif font, through Xft and fontconfig.
namespace tw {

struct Rgb {
    unsigned char red, green, blue;
};

// The pixel of a colour on the screen's default colormap.
unsigned long PixelOf(Display* display, int screen, Rgb colour);

class XText {
  public:
    XText(Display* display, int screen);
    ~XText();
    XText(const XText&) = delete;
    XText& operator=(const XText&) = delete;

    int width(const std::string& text) const;
    int ascent() const;
    int lineHeight() const;
    // Draws Text (UTF-8) with its baseline at Y on a window of the default visual.
    void draw(Window window, Rgb colour, int x, int y, const std::string& text);
    // Text broken at blanks into lines no wider than Width (a word wider than that
    // stands on a line of its own).
    std::vector<std::string> wrap(const std::string& text, int width) const;

  private:
    Display* display_;
    int screen_;
    XftFont* font_ = nullptr;
    XftDraw* draw_ = nullptr;
};

}  // namespace tw
