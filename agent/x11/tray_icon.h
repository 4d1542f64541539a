#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

#include "agent/x11/tray_menu.h"

// The agent's icon in the desktop's notification area (the system tray protocol
// with XEmbed), drawn with plain Xlib so that the agent needs no toolkit. A click
// opens a small menu: suspend for an hour, resume, open Deskwise, quit. Where the
// desktop has no tray the icon waits for one to appear.
namespace tw {

class TrayIcon {
  public:
    TrayIcon(Display* display, std::function<void(TrayCommand)> run);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Takes an event of the icon, its menu or the tray; true when it was one.
    bool handleEvent(const XEvent& event);
    // The icon shows whether reminders are suspended; the menu offers the opposite.
    void setSuspended(bool suspended);

    Window iconWindow() const { return icon_; }
    Window menuWindow() const { return menu_; }

  private:
    void createIcon();
    void dock();
    void drawIcon();
    void openMenu(int rootX, int rootY);
    void closeMenu();
    void drawMenu();
    bool handleMenuEvent(const XEvent& event);
    unsigned long colour(unsigned short red, unsigned short green, unsigned short blue);

    // The colours, allocated once.
    struct Palette {
        unsigned long iconBackground, running, suspended, glyph;
        unsigned long menuBackground, menuBorder, highlight, text, highlightText, disabledText;
    };

    Display* display_;
    std::function<void(TrayCommand)> run_;
    int screen_;
    Window root_;
    Window icon_ = 0;
    Window menu_ = 0;
    Window manager_ = 0;
    Atom selection_;
    Atom opcode_;
    Atom managerMessage_;
    Atom xembedInfo_;
    GC gc_;
    XFontStruct* font_ = nullptr;
    Palette palette_{};
    int width_ = 22;
    int height_ = 22;
    bool suspended_ = false;
    std::vector<TrayMenuItem> items_;
    TrayMenuLayout layout_;
    int hover_ = -1;
    bool armed_ = false;  // the pointer has moved or pressed in the menu since it opened
};

}  // namespace tw
