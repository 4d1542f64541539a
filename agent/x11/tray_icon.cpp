#include "agent/x11/tray_icon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace tw {

namespace {

constexpr long kRequestDock = 0;
constexpr long kXEmbedMapped = 1;
constexpr const char* kIconName = "Tapline Monitor";

}  // namespace

TrayIcon::TrayIcon(Display* display, std::function<void(TrayCommand)> run)
    : display_(display),
      run_(std::move(run)),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)) {
    selection_ = XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen_)).c_str(), False);
    opcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    managerMessage_ = XInternAtom(display_, "MANAGER", False);
    xembedInfo_ = XInternAtom(display_, "_XEMBED_INFO", False);
    palette_ = Palette{colour(0x30, 0x38, 0x40),      colour(0x1f, 0x9e, 0x89), colour(0x8a, 0x8a, 0x8a),
                       WhitePixel(display_, screen_), colour(0xf2, 0xf2, 0xf2), colour(0x80, 0x80, 0x80),
                       colour(0x38, 0x75, 0xd7),      colour(0x20, 0x20, 0x20), WhitePixel(display_, screen_),
                       colour(0xa0, 0xa0, 0xa0)};

    // A tray that starts later announces itself to the root window.
    XWindowAttributes rootAttributes{};
    XGetWindowAttributes(display_, root_, &rootAttributes);
    XSelectInput(display_, root_, rootAttributes.your_event_mask | StructureNotifyMask);

    createIcon();
    gc_ = XCreateGC(display_, icon_, 0, nullptr);
    font_ = XLoadQueryFont(display_, "fixed");
    if (font_ != nullptr) XSetFont(display_, gc_, font_->fid);
    items_ = TrayMenuItems(suspended_);
    dock();
}

TrayIcon::~TrayIcon() {
    closeMenu();
    if (font_ != nullptr) XFreeFont(display_, font_);
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, icon_);
    XFlush(display_);
}

unsigned long TrayIcon::colour(unsigned short red, unsigned short green, unsigned short blue) {
    XColor wanted{};
    wanted.red = static_cast<unsigned short>(red * 257);
    wanted.green = static_cast<unsigned short>(green * 257);
    wanted.blue = static_cast<unsigned short>(blue * 257);
    wanted.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display_, DefaultColormap(display_, screen_), &wanted))
        return BlackPixel(display_, screen_);
    return wanted.pixel;
}

void TrayIcon::createIcon() {
    icon_ = XCreateSimpleWindow(display_, root_, 0, 0, static_cast<unsigned>(width_),
                                static_cast<unsigned>(height_), 0, 0, palette_.iconBackground);
    XSelectInput(display_, icon_, ExposureMask | ButtonPressMask | StructureNotifyMask);
    XStoreName(display_, icon_, kIconName);
    XClassHint classHint{const_cast<char*>("mon_tlm"), const_cast<char*>("TMonTLM")};
    XSetClassHint(display_, icon_, &classHint);
    const long info[2] = {0, kXEmbedMapped};
    XChangeProperty(display_, icon_, xembedInfo_, xembedInfo_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
}

void TrayIcon::dock() {
    manager_ = XGetSelectionOwner(display_, selection_);
    if (manager_ == None) return;
    XSelectInput(display_, manager_, StructureNotifyMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = manager_;
    request.xclient.message_type = opcode_;
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = kRequestDock;
    request.xclient.data.l[2] = static_cast<long>(icon_);
    XSendEvent(display_, manager_, False, NoEventMask, &request);
    XFlush(display_);
}

void TrayIcon::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    items_ = TrayMenuItems(suspended_);
    drawIcon();
    if (menu_ != 0) drawMenu();
}

void TrayIcon::drawIcon() {
    XClearWindow(display_, icon_);
    const int size = std::max(6, std::min(width_, height_) - 4);
    const int left = (width_ - size) / 2;
    const int top = (height_ - size) / 2;
    XSetForeground(display_, gc_, suspended_ ? palette_.suspended : palette_.running);
    XFillArc(display_, icon_, gc_, left, top, static_cast<unsigned>(size), static_cast<unsigned>(size), 0,
             360 * 64);
    XSetForeground(display_, gc_, palette_.glyph);
    const int bar = std::max(2, size / 6);
    if (suspended_) {
        // Two bars: paused.
        const int barHeight = size / 2;
        const int barTop = top + (size - barHeight) / 2;
        XFillRectangle(display_, icon_, gc_, left + size / 2 - bar - bar / 2, barTop,
                       static_cast<unsigned>(bar), static_cast<unsigned>(barHeight));
        XFillRectangle(display_, icon_, gc_, left + size / 2 + bar / 2, barTop, static_cast<unsigned>(bar),
                       static_cast<unsigned>(barHeight));
    } else {
        // A clock hand: the cycle running.
        XFillRectangle(display_, icon_, gc_, left + size / 2 - bar / 2, top + size / 5,
                       static_cast<unsigned>(bar), static_cast<unsigned>(size / 2 - size / 5 + bar / 2));
        XFillRectangle(display_, icon_, gc_, left + size / 2 - bar / 2, top + size / 2 - bar / 2,
                       static_cast<unsigned>(size / 4), static_cast<unsigned>(bar));
    }
    XFlush(display_);
}

void TrayIcon::openMenu(int rootX, int rootY) {
    closeMenu();
    layout_ = TrayMenuLayout::For(items_, [this](const std::string& text) {
        return font_ != nullptr ? XTextWidth(font_, text.c_str(), static_cast<int>(text.size()))
                                : static_cast<int>(text.size()) * 7;
    });
    const int screenWidth = DisplayWidth(display_, screen_);
    const int screenHeight = DisplayHeight(display_, screen_);
    const int x = std::clamp(rootX - layout_.width / 2, 0, std::max(0, screenWidth - layout_.width));
    // Below the pointer when there is room (a tray at the top), else above it.
    const int y =
        rootY + 1 + layout_.height <= screenHeight ? rootY + 1 : std::max(0, rootY - 1 - layout_.height);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = palette_.menuBackground;
    attributes.border_pixel = palette_.menuBorder;
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    menu_ =
        XCreateWindow(display_, root_, x, y, static_cast<unsigned>(layout_.width),
                      static_cast<unsigned>(layout_.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    XMapRaised(display_, menu_);
    hover_ = -1;
    armed_ = false;
    // Every click goes to the menu while it is open, so a click elsewhere closes it.
    XGrabPointer(display_, menu_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(display_, menu_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(display_);
}

void TrayIcon::closeMenu() {
    if (menu_ == 0) return;
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
    XDestroyWindow(display_, menu_);
    XFlush(display_);
    menu_ = 0;
}

void TrayIcon::drawMenu() {
    const int ascent = font_ != nullptr ? font_->ascent : 10;
    const int descent = font_ != nullptr ? font_->descent : 3;
    XSetForeground(display_, gc_, palette_.menuBackground);
    XFillRectangle(display_, menu_, gc_, 0, 0, static_cast<unsigned>(layout_.width),
                   static_cast<unsigned>(layout_.height));
    XSetForeground(display_, gc_, palette_.menuBorder);
    XDrawRectangle(display_, menu_, gc_, 0, 0, static_cast<unsigned>(layout_.width - 1),
                   static_cast<unsigned>(layout_.height - 1));
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const TrayMenuItem& item = items_[static_cast<std::size_t>(i)];
        const int top = TrayMenuLayout::kBorder + i * TrayMenuLayout::kItemHeight;
        const bool hot = i == hover_ && item.enabled;
        if (hot) {
            XSetForeground(display_, gc_, palette_.highlight);
            XFillRectangle(display_, menu_, gc_, TrayMenuLayout::kBorder, top,
                           static_cast<unsigned>(layout_.width - 2 * TrayMenuLayout::kBorder),
                           static_cast<unsigned>(TrayMenuLayout::kItemHeight));
        }
        XSetForeground(display_, gc_,
                       hot            ? palette_.highlightText
                       : item.enabled ? palette_.text
                                      : palette_.disabledText);
        const int baseline = top + (TrayMenuLayout::kItemHeight + ascent - descent) / 2;
        XDrawString(display_, menu_, gc_, TrayMenuLayout::kBorder + TrayMenuLayout::kPadding, baseline,
                    item.text.c_str(), static_cast<int>(item.text.size()));
    }
    XFlush(display_);
}

bool TrayIcon::handleMenuEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0) drawMenu();
            return true;
        case MotionNotify: {
            armed_ = true;
            const int item = layout_.itemAt(event.xmotion.x, event.xmotion.y);
            if (item != hover_) {
                hover_ = item;
                drawMenu();
            }
            return true;
        }
        case ButtonPress:
            if (!layout_.contains(event.xbutton.x, event.xbutton.y)) {
                closeMenu();
            } else {
                armed_ = true;
            }
            return true;
        case ButtonRelease: {
            // The release of the click that opened the menu chooses nothing.
            if (!armed_) return true;
            const int item = layout_.itemAt(event.xbutton.x, event.xbutton.y);
            if (item < 0 || !items_[static_cast<std::size_t>(item)].enabled) return true;
            const TrayCommand command = items_[static_cast<std::size_t>(item)].command;
            closeMenu();
            run_(command);
            return true;
        }
        case KeyPress:
            if (XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0) == XK_Escape) closeMenu();
            return true;
        default:
            return true;
    }
}

bool TrayIcon::handleEvent(const XEvent& event) {
    const Window window = event.xany.window;
    if (menu_ != 0 && window == menu_) return handleMenuEvent(event);
    if (event.type == ClientMessage && window == root_ && event.xclient.message_type == managerMessage_ &&
        static_cast<Atom>(event.xclient.data.l[1]) == selection_) {
        dock();
        return true;
    }
    if (event.type == DestroyNotify && event.xdestroywindow.window == icon_) {
        // A tray that destroys its window takes the icon with it: make a new one
        // for the next tray.
        createIcon();
        dock();
        return true;
    }
    if (event.type == DestroyNotify && manager_ != 0 && event.xdestroywindow.window == manager_) {
        // The tray has gone; our icon falls back to the root window: keep it out of sight.
        manager_ = 0;
        XUnmapWindow(display_, icon_);
        XFlush(display_);
        return true;
    }
    if (window != icon_) return false;
    switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0) drawIcon();
            break;
        case ConfigureNotify:
            if (event.xconfigure.width != width_ || event.xconfigure.height != height_) {
                width_ = event.xconfigure.width;
                height_ = event.xconfigure.height;
                drawIcon();
            }
            break;
        case ButtonPress:
            if (event.xbutton.button == Button1 || event.xbutton.button == Button3)
                openMenu(event.xbutton.x_root, event.xbutton.y_root);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace tw
