/*
 * Shows the menu as an override-redirect window at a point of the screen, draws its items with the
 * shared layout and XText, and turns pointer and key events into a chosen command. Open sets the
 * layout, the window and the pointer and keyboard grabs; close releases them, and handleEvent acts
 * on the layout open made. Hover and armed are reset on each open. Motion redraws only when the
 * item under the pointer changes, and a release over an enabled item closes the menu and returns
 * its command.
 */
#include "agent/x11/tray_menu_window.h"

#include <X11/keysym.h>

#include <algorithm>

namespace tw {

namespace {

constexpr Rgb kBackground{242, 242, 242};
constexpr Rgb kBorder{128, 128, 128};
constexpr Rgb kHighlight{56, 117, 215};
constexpr Rgb kText{32, 32, 32};
constexpr Rgb kHighlightText{255, 255, 255};
constexpr Rgb kDisabledText{160, 160, 160};

}  // namespace

TrayMenuWindow::TrayMenuWindow(Display* display, XText& text)
    : display_(display), text_(text), screen_(DefaultScreen(display)) {}

TrayMenuWindow::~TrayMenuWindow() {
    close();
}

void TrayMenuWindow::open(const std::vector<TrayMenuItem>& items, int rootX, int rootY) {
    // Closing first lets open be called while a menu shows: the old window and grabs go before the
    // new ones are made.
    close();
    items_ = items;
    layout_ = TrayMenuLayout::For(items_, [this](const std::string& text) { return text_.width(text); });
    const int screenWidth = DisplayWidth(display_, screen_);
    const int screenHeight = DisplayHeight(display_, screen_);
    // Centres the menu on the point and keeps it on the screen. A 150 wide menu at rootX 10 gives
    // 10 - 75 = -65, clamped to 0. The max(0, ...) keeps clamp's range valid when the menu is
    // wider than the screen.
    const int x = std::clamp(rootX - layout_.width / 2, 0, std::max(0, screenWidth - layout_.width));
    // Below the point when it fits, else above it. For rootY 1070, height 90 and a screen 1080
    // high, 1071 + 90 > 1080, so y = 1070 - 1 - 90 = 979.
    const int y =
        rootY + 1 + layout_.height <= screenHeight ? rootY + 1 : std::max(0, rootY - 1 - layout_.height);
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or placing the window.
    attributes.override_redirect = True;
    attributes.background_pixel = PixelOf(display_, screen_, kBackground);
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    window_ =
        XCreateWindow(display_, RootWindow(display_, screen_), x, y, static_cast<unsigned>(layout_.width),
                      static_cast<unsigned>(layout_.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display_, window_);
    hover_ = -1;
    armed_ = false;
    // Every click goes to the menu while it is open, so a click elsewhere closes it.
    XGrabPointer(display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(display_);
}

void TrayMenuWindow::close() {
    if (window_ == 0) return;
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
    XDestroyWindow(display_, window_);
    XFlush(display_);
    window_ = 0;
}

// The layout is not measured again, so the window keeps the size and item places that open gave
// it.
void TrayMenuWindow::update(const std::vector<TrayMenuItem>& items) {
    items_ = items;
    if (window_ != 0) draw();
}

void TrayMenuWindow::draw() {
    // A GC is made and freed on each draw, so none is kept between calls.
    GC gc = XCreateGC(display_, window_, 0, nullptr);
    XSetForeground(display_, gc, PixelOf(display_, screen_, kBackground));
    XFillRectangle(display_, window_, gc, 0, 0, static_cast<unsigned>(layout_.width),
                   static_cast<unsigned>(layout_.height));
    XSetForeground(display_, gc, PixelOf(display_, screen_, kBorder));
    XDrawRectangle(display_, window_, gc, 0, 0, static_cast<unsigned>(layout_.width - 1),
                   static_cast<unsigned>(layout_.height - 1));
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const TrayMenuItem& item = items_[static_cast<std::size_t>(i)];
        const int top = TrayMenuLayout::kBorder + i * TrayMenuLayout::kItemHeight;
        // A disabled item under the pointer gets no highlight.
        const bool hot = i == hover_ && item.enabled;
        if (hot) {
            XSetForeground(display_, gc, PixelOf(display_, screen_, kHighlight));
            XFillRectangle(display_, window_, gc, TrayMenuLayout::kBorder, top,
                           static_cast<unsigned>(layout_.width - 2 * TrayMenuLayout::kBorder),
                           static_cast<unsigned>(TrayMenuLayout::kItemHeight));
        }
        // Centres the font's line in the item. With lineHeight 14 and ascent 11, the baseline is
        // top + (22 - 14) / 2 + 11 = top + 15.
        const int baseline = top + (TrayMenuLayout::kItemHeight - text_.lineHeight()) / 2 + text_.ascent();
        text_.draw(window_,
                   hot            ? kHighlightText
                   : item.enabled ? kText
                                  : kDisabledText,
                   TrayMenuLayout::kBorder + TrayMenuLayout::kPadding, baseline, item.text);
    }
    XFreeGC(display_, gc);
    XFlush(display_);
}

std::optional<TrayCommand> TrayMenuWindow::handleEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            // Only the last of a run of Expose events redraws, since draw paints the whole window.
            if (event.xexpose.count == 0) draw();
            return std::nullopt;
        case MotionNotify: {
            armed_ = true;
            const int item = layout_.itemAt(event.xmotion.x, event.xmotion.y);
            if (item != hover_) {
                hover_ = item;
                draw();
            }
            return std::nullopt;
        }
        case ButtonPress:
            // While the pointer is grabbed, presses anywhere arrive with coordinates relative to
            // the menu window, so contains tells a press outside it.
            if (!layout_.contains(event.xbutton.x, event.xbutton.y)) {
                close();
            } else {
                armed_ = true;
            }
            return std::nullopt;
        case ButtonRelease: {
            // The release of the click that opened the menu chooses nothing.
            if (!armed_) return std::nullopt;
            const int item = layout_.itemAt(event.xbutton.x, event.xbutton.y);
            // A release on a gap, outside the menu or on a disabled item leaves the menu open.
            if (item < 0 || !items_[static_cast<std::size_t>(item)].enabled) return std::nullopt;
            // Close leaves items_ as it is, so the chosen item is still read after the window is
            // gone.
            close();
            return items_[static_cast<std::size_t>(item)].command;
        }
        case KeyPress:
            // Looks at the key's first keysym; every key but Escape is ignored.
            if (XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0) == XK_Escape) close();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace tw
