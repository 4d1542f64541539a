#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/x11/tray_bubble.h"
#include "agent/x11/tray_menu.h"
#include "agent/x11/tray_menu_window.h"
#include "agent/x11/x_text.h"

// The agent's icon in the desktop's notification area (the system tray protocol
// with XEmbed), drawn anti-aliased through X Render (on the tray's ARGB visual where
// it offers one), with plain Xlib around it so that the agent needs no toolkit. The
// pointer resting on it shows a tooltip with the agent's state; a click opens a
// small menu: suspend for an hour, resume, open Deskwise, quit. Where the desktop
// has no tray the icon waits for one to appear.
namespace tw {

class TrayIcon {
  public:
    // The icon's size where the tray does not say one.
    static constexpr int kDefaultSize = 22;

    // Status gives the tooltip's lines, asked each time the tooltip opens.
    TrayIcon(Display* display, std::function<void(TrayCommand)> run,
             std::function<std::vector<std::string>()> status = {});
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Takes an event of the icon, its menu, its bubbles or the tray; true when it was one.
    bool handleEvent(const XEvent& event);
    // The icon shows whether reminders are suspended; the menu offers the opposite.
    void setSuspended(bool suspended);
    // A message for the person beside the icon, until clicked or for a while.
    void tell(const std::string& message);
    // When the icon has something to do by itself (a message to take away).
    std::optional<TrayBubble::Clock::time_point> due() const { return message_.until(); }
    // Does what is due.
    void tick();

    Window iconWindow() const { return icon_; }
    Window menuWindow() const { return menu_.window(); }
    Window tooltipWindow() const { return tooltip_.window(); }
    Window messageWindow() const { return message_.window(); }

  private:
    // The visual the tray asks its icons to use, when it is one with alpha.
    Visual* trayVisual() const;
    // The size the tray asks its icons to be, when it says one.
    std::optional<int> trayIconSize() const;
    void createIcon(Visual* visual);
    // Trays that size an icon by its window's size hints give it this square.
    void askForSize(int size);
    void dock();
    void drawIcon();
    // The middle of the icon on the screen (the screen's bottom right corner when undocked).
    std::pair<int, int> iconCentre() const;
    bool handleIconEvent(const XEvent& event);

    Display* display_;
    std::function<void(TrayCommand)> run_;
    std::function<std::vector<std::string>()> status_;
    int screen_;
    Window root_;
    Window icon_ = 0;
    Visual* visual_ = nullptr;  // the icon's, when not the screen's default
    Colormap colormap_ = 0;     // made for that visual
    Window manager_ = 0;
    Atom selection_;
    Atom opcode_;
    Atom managerMessage_;
    Atom xembedInfo_;
    Atom trayVisualAtom_;
    Atom trayIconSizeAtom_;
    // The icon's size as the tray gave it; the picture is drawn to fit.
    int width_ = kDefaultSize;
    int height_ = kDefaultSize;
    bool suspended_ = false;
    XText text_;
    TrayMenuWindow menu_;
    TrayBubble tooltip_;
    TrayBubble message_;
};

}  // namespace tw
