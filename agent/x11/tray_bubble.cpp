/*
 * Shows a borderless framed note near a screen point: show wraps and measures the lines with the
 * shared XText, sizes and places a window and maps it; each Expose batch then draws the text, and
 * a click or hide destroys the window. Show hides any previous window first, so a bubble has at
 * most one window at a time.
 */
#include "agent/x11/tray_bubble.h"

#include <algorithm>

namespace tw {

namespace {

constexpr int kPadding = 6;
constexpr int kMaxTextWidth = 380;
constexpr Rgb kBackground{255, 255, 238};
constexpr Rgb kBorder{118, 118, 118};
constexpr Rgb kInk{32, 32, 32};

}  // namespace

TrayBubble::TrayBubble(Display* display, XText& text)
    : display_(display), text_(text), screen_(DefaultScreen(display)) {}

TrayBubble::~TrayBubble() {
    hide();
}

void TrayBubble::show(const std::vector<std::string>& lines, int x, int y,
                      std::optional<Clock::time_point> until) {
    hide();
    lines_.clear();
    for (const std::string& line : lines) {
        for (std::string& part : text_.wrap(line, kMaxTextWidth))
            lines_.push_back(std::move(part));
    }
    int widest = 0;
    for (const std::string& line : lines_)
        widest = std::max(widest, text_.width(line));
    // Example: a widest line of 200 px gives a width of 212; three lines of 15 px give a height of
    // 45 + 12 = 57.
    width_ = widest + 2 * kPadding;
    height_ = static_cast<int>(lines_.size()) * text_.lineHeight() + 2 * kPadding;
    until_ = until;

    // Beside the icon, kept on the screen: above it for a tray at the bottom, below
    // it for one at the top.
    const int screenWidth = DisplayWidth(display_, screen_);
    const int screenHeight = DisplayHeight(display_, screen_);
    // Centred on x, then pushed inside the screen; max(0, ...) keeps clamp's upper bound from
    // going below its lower one when the bubble is wider than the screen.
    const int left = std::clamp(x - width_ / 2, 0, std::max(0, screenWidth - width_));
    // A point below the middle puts the bubble 20 px above it, otherwise 20 px below, held inside
    // the screen edge.
    const int top =
        y > screenHeight / 2 ? std::max(0, y - 20 - height_) : std::min(y + 20, screenHeight - height_);
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or placing the window.
    attributes.override_redirect = True;
    attributes.background_pixel = PixelOf(display_, screen_, kBackground);
    attributes.border_pixel = PixelOf(display_, screen_, kBorder);
    attributes.event_mask = ExposureMask | ButtonPressMask;
    window_ = XCreateWindow(display_, RootWindow(display_, screen_), left, top, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), 1, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    XMapRaised(display_, window_);
    XFlush(display_);
}

void TrayBubble::hide() {
    if (window_ == 0) return;
    XDestroyWindow(display_, window_);
    XFlush(display_);
    window_ = 0;
    until_.reset();
}

void TrayBubble::draw() {
    XClearWindow(display_, window_);
    int baseline = kPadding + text_.ascent();
    for (const std::string& line : lines_) {
        text_.draw(window_, kInk, kPadding, baseline, line);
        baseline += text_.lineHeight();
    }
    XFlush(display_);
}

bool TrayBubble::handleEvent(const XEvent& event) {
    if (window_ == 0 || event.xany.window != window_) return false;
    // Count 0 marks the last Expose of a batch, so one redraw covers all of it.
    if (event.type == Expose && event.xexpose.count == 0) draw();
    if (event.type == ButtonPress) hide();
    return true;
}

}  // namespace tw
