/*
 * Puts the agent's icon into a system tray: the constructor creates the icon window and docks it
 * by sending a dock request to the owner of the screen's tray selection, and watches the root
 * window so a tray that starts later gets the icon too. HandleEvent passes each event first to the
 * menu, then to the tooltip and message bubbles, then to tray arrivals and departures, and last to
 * the icon window, where exposure and resizing redraw the icon and clicks open the menu. The icon
 * window is made again when the tray names another visual or destroys it.
 */
#include "agent/x11/tray_icon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>

#include "lib/break_monitor_protocol.h"
#include "lib/suite_icon.h"

namespace tw {

namespace {

// Opcode of the tray's dock request, sent as data.l[1].
constexpr long kRequestDock = 0;
// XEmbed flag that asks the embedder to map the icon once it is docked.
constexpr long kXEmbedMapped = 1;
// How long a message stays beside the icon unless it is clicked away.
constexpr std::chrono::seconds kMessageTime{12};
// Beyond this a tray's icon size is taken for a mistake.
constexpr unsigned long kLargestSize = 256;

// The first item of a 32-bit property of Window, of Type.
std::optional<unsigned long> propertyItem(Display* display, Window window, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Asks for one item only (length 1); a failed call or no data gives nothing.
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actual, &format, &count, &left,
                           &data) != Success ||
        data == nullptr)
        return std::nullopt;
    // Xlib hands 32-bit items over as longs.
    const std::optional<unsigned long> item =
        actual == type && format == 32 && count > 0
            ? std::optional<unsigned long>(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul)
            : std::nullopt;
    // The data is freed whether or not its type and format matched.
    XFree(data);
    return item;
}

}  // namespace

TrayIcon::TrayIcon(Display* display, std::function<void(TrayCommand)> run,
                   std::function<std::vector<std::string>()> status)
    : display_(display),
      run_(std::move(run)),
      status_(std::move(status)),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, screen_)),
      text_(display, screen_),
      menu_(display, text_),
      tooltip_(display, text_),
      message_(display, text_) {
    // The tray selection is per screen, e.g. screen 0 gives _NET_SYSTEM_TRAY_S0.
    selection_ = XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen_)).c_str(), False);
    opcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    managerMessage_ = XInternAtom(display_, "MANAGER", False);
    xembedInfo_ = XInternAtom(display_, "_XEMBED_INFO", False);
    trayVisualAtom_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_VISUAL", False);
    trayIconSizeAtom_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_ICON_SIZE", False);

    // A tray that starts later announces itself to the root window.
    XWindowAttributes rootAttributes{};
    // This connection's current root mask is read back so that adding StructureNotify keeps what
    // was already selected; a new tray's MANAGER announcement reaches the root through that mask.
    XGetWindowAttributes(display_, root_, &rootAttributes);
    XSelectInput(display_, root_, rootAttributes.your_event_mask | StructureNotifyMask);

    // The icon starts with the default visual; dock makes it again if the tray names a 32-bit
    // visual.
    createIcon(nullptr);
    dock();
}

TrayIcon::~TrayIcon() {
    menu_.close();
    tooltip_.hide();
    message_.hide();
    XDestroyWindow(display_, icon_);
    if (colormap_ != 0) XFreeColormap(display_, colormap_);
    XFlush(display_);
}

Visual* TrayIcon::trayVisual() const {
    // Only a visual of depth 32 is taken, the depth createIcon gives the window; anything else
    // gives nullptr and with it the parent-relative background.
    const auto id = propertyItem(display_, manager_, trayVisualAtom_, XA_VISUALID);
    if (!id) return nullptr;
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(*id);
    int found = 0;
    XVisualInfo* info = XGetVisualInfo(display_, VisualIDMask, &wanted, &found);
    if (info == nullptr) return nullptr;
    Visual* visual = found > 0 && info->depth == 32 ? info->visual : nullptr;
    XFree(info);
    return visual;
}

std::optional<int> TrayIcon::trayIconSize() const {
    const auto size = propertyItem(display_, manager_, trayIconSizeAtom_, XA_CARDINAL);
    // A size of 0 or over 256 gives nothing, so dock falls back to kDefaultSize.
    if (!size || *size == 0 || *size > kLargestSize) return std::nullopt;
    return static_cast<int>(*size);
}

void TrayIcon::createIcon(Visual* visual) {
    // The old window and its colormap are freed before the new window is made, so a visual change
    // leaves only one icon window.
    if (icon_ != 0) XDestroyWindow(display_, icon_);
    if (colormap_ != 0) XFreeColormap(display_, colormap_);
    icon_ = 0;
    colormap_ = 0;
    visual_ = visual;
    XSetWindowAttributes attributes{};
    attributes.event_mask =
        ExposureMask | ButtonPressMask | StructureNotifyMask | EnterWindowMask | LeaveWindowMask;
    unsigned long mask = CWEventMask;
    if (visual_ != nullptr) {
        // The tray composites its icons: a transparent background and alpha of our own.
        colormap_ = XCreateColormap(display_, root_, visual_, AllocNone);
        attributes.colormap = colormap_;
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
        mask |= CWColormap | CWBackPixel | CWBorderPixel;
        icon_ = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), 0, 32, InputOutput, visual_, mask, &attributes);
    } else {
        // The tray's own background shows through, and the icon is blended onto it.
        attributes.background_pixmap = ParentRelative;
        mask |= CWBackPixmap;
        icon_ = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput, CopyFromParent,
                              mask, &attributes);
    }
    XStoreName(display_, icon_, kAgentWindowCaption);
    XClassHint classHint{const_cast<char*>("mon_tlm"), const_cast<char*>("TMonTLM")};
    XSetClassHint(display_, icon_, &classHint);
    // _XEMBED_INFO holds the version and the flags; the mapped flag asks the tray to show the
    // icon.
    const long info[2] = {0, kXEmbedMapped};
    XChangeProperty(display_, icon_, xembedInfo_, xembedInfo_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
}

void TrayIcon::dock() {
    manager_ = XGetSelectionOwner(display_, selection_);
    // With no tray yet the icon stays undocked; a later MANAGER message on the root calls dock
    // again.
    if (manager_ == None) return;
    // Selecting StructureNotify on the tray lets handleEvent see its DestroyNotify.
    XSelectInput(display_, manager_, StructureNotifyMask);
    Visual* wanted = trayVisual();
    // The icon is made again only when the visual changes.
    if (wanted != visual_) createIcon(wanted);
    askForSize(trayIconSize().value_or(kDefaultSize));
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = manager_;
    request.xclient.message_type = opcode_;
    request.xclient.format = 32;
    // The dock request carries the time, the opcode and the window to embed, and goes straight to
    // the tray's window.
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = kRequestDock;
    request.xclient.data.l[2] = static_cast<long>(icon_);
    XSendEvent(display_, manager_, False, NoEventMask, &request);
    XFlush(display_);
}

void TrayIcon::askForSize(int size) {
    XSizeHints hints{};
    hints.flags = PSize | PMinSize | PBaseSize;
    // Equal size, minimum and base ask for a fixed square; a tray may still configure another
    // size, which ConfigureNotify then takes up.
    hints.width = hints.min_width = hints.base_width = size;
    hints.height = hints.min_height = hints.base_height = size;
    XSetWMNormalHints(display_, icon_, &hints);
    XResizeWindow(display_, icon_, static_cast<unsigned>(size), static_cast<unsigned>(size));
}

void TrayIcon::setSuspended(bool suspended) {
    // An unchanged state returns early, with no redraw and no menu rebuild.
    if (suspended == suspended_) return;
    suspended_ = suspended;
    drawIcon();
    menu_.update(TrayMenuItems(suspended_));
}

void TrayIcon::drawIcon() {
    // The icon is a square of the smaller side, at least 1 px; e.g. 24×32 gives 24, drawn (32 −
    // 24) / 2 = 4 px down.
    const int size = std::max(1, std::min(width_, height_));
    std::vector<std::uint32_t> pixels =
        DrawSuiteIcon(size, suspended_ ? SuiteIconState::Suspended : SuiteIconState::Running);
    const Pixmap pixmap =
        XCreatePixmap(display_, icon_, static_cast<unsigned>(size), static_cast<unsigned>(size), 32);
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);
    // The image points at the vector's buffer.
    XImage* image = XCreateImage(display_, nullptr, 32, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                                 static_cast<unsigned>(size), static_cast<unsigned>(size), 32, 0);
    if (image != nullptr) {
        XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(size),
                  static_cast<unsigned>(size));
        image->data = nullptr;  // the vector owns the pixels
        XDestroyImage(image);
    }
    const Picture source = XRenderCreatePicture(
        display_, pixmap, XRenderFindStandardFormat(display_, PictStandardARGB32), 0, nullptr);
    // Without a tray visual the target takes the default visual's format, and PictOpOver blends
    // the icon's alpha onto the parent-relative background.
    Visual* visual = visual_ != nullptr ? visual_ : DefaultVisual(display_, screen_);
    const Picture target =
        XRenderCreatePicture(display_, icon_, XRenderFindVisualFormat(display_, visual), 0, nullptr);
    // Cleared first because PictOpOver blends onto what is already there, so the old picture would
    // show through the new one.
    XClearWindow(display_, icon_);
    XRenderComposite(display_, PictOpOver, source, None, target, 0, 0, 0, 0, (width_ - size) / 2,
                     (height_ - size) / 2, static_cast<unsigned>(size), static_cast<unsigned>(size));
    XRenderFreePicture(display_, target);
    XRenderFreePicture(display_, source);
    XFreeGC(display_, gc);
    XFreePixmap(display_, pixmap);
    XFlush(display_);
}

std::pair<int, int> TrayIcon::iconCentre() const {
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    // Undocked, unmapped or untranslatable icons give the bottom-right corner of the screen, so
    // bubbles still have a place.
    if (manager_ == 0 || !XGetWindowAttributes(display_, icon_, &attributes) ||
        attributes.map_state != IsViewable ||
        !XTranslateCoordinates(display_, icon_, root_, width_ / 2, height_ / 2, &x, &y, &child)) {
        return {DisplayWidth(display_, screen_) - 1, DisplayHeight(display_, screen_) - 1};
    }
    return {x, y};
}

void TrayIcon::tell(const std::string& message) {
    const auto [x, y] = iconCentre();
    tooltip_.hide();
    // The tooltip goes so two bubbles do not overlap; the message stays 12 s unless clicked.
    message_.show({kAgentWindowCaption, message}, x, y, TrayBubble::Clock::now() + kMessageTime);
}

void TrayIcon::tick() {
    // Called from each DisplaySession::dispatch; hides the message once its deadline has passed.
    if (message_.until() && TrayBubble::Clock::now() >= *message_.until()) message_.hide();
}

bool TrayIcon::handleEvent(const XEvent& event) {
    const Window window = event.xany.window;
    // Menu events first, then the bubbles, then tray arrivals and departures, then the icon
    // itself; each step that takes an event returns true.
    if (menu_.window() != 0 && window == menu_.window()) {
        if (const auto command = menu_.handleEvent(event)) run_(*command);
        return true;
    }
    if (tooltip_.handleEvent(event) || message_.handleEvent(event)) return true;
    if (event.type == ClientMessage && window == root_ && event.xclient.message_type == managerMessage_ &&
        static_cast<Atom>(event.xclient.data.l[1]) == selection_) {
        dock();
        return true;
    }
    if (event.type == DestroyNotify && event.xdestroywindow.window == icon_) {
        // A tray that destroys its window takes the icon with it: make a new one
        // for the next tray.
        icon_ = 0;
        createIcon(visual_);
        dock();
        return true;
    }
    // A tray's DestroyNotify arrives because dock selected StructureNotify on its window.
    if (event.type == DestroyNotify && manager_ != 0 && event.xdestroywindow.window == manager_) {
        // The tray has gone; our icon falls back to the root window: keep it out of sight.
        manager_ = 0;
        tooltip_.hide();
        XUnmapWindow(display_, icon_);
        XFlush(display_);
        return true;
    }
    return window == icon_ && handleIconEvent(event);
}

bool TrayIcon::handleIconEvent(const XEvent& event) {
    switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0) drawIcon();
            break;
        case ConfigureNotify:
            // Only a change of size redraws; a move alone does not.
            if (event.xconfigure.width != width_ || event.xconfigure.height != height_) {
                width_ = event.xconfigure.width;
                height_ = event.xconfigure.height;
                drawIcon();
            }
            break;
        case EnterNotify:
            // No tooltip while the menu is open or a message is shown.
            if (status_ && menu_.window() == 0 && !message_.shown()) {
                const auto [x, y] = iconCentre();
                tooltip_.show(status_(), x, y);
            }
            break;
        case LeaveNotify:
            tooltip_.hide();
            break;
        case ButtonPress:
            tooltip_.hide();
            // The left and right buttons open the menu at the pointer; other buttons only hide the
            // tooltip.
            if (event.xbutton.button == Button1 || event.xbutton.button == Button3)
                menu_.open(TrayMenuItems(suspended_), event.xbutton.x_root, event.xbutton.y_root);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace tw
