// Photographs the agent's tray icon as people see it: on a display (run it under
// Xvfb) it stands in for the desktop's panel and tray, starts the staged agent,
// rests the pointer on the icon for its tooltip, opens its menu, and writes both
// views side by side:
//   tray-screenshot <staged program folder> <output PNG>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "tools/screenshot-kit/screenshot_files.h"

namespace {

using namespace std::chrono_literals;

constexpr int kPanelHeight = 30;
constexpr int kIconSize = 24;
// How much of the screen's bottom right corner each view shows.
constexpr int kViewWidth = 430;
constexpr int kViewHeight = 190;
constexpr int kGap = 16;
// The icon in the panel once more, four times as large, so that its drawing can be judged.
constexpr int kZoomWidth = 44;
constexpr int kZoomHeight = kPanelHeight;
constexpr int kZoom = 4;

struct Panel {
    Display* display;
    Window window;
    int width;
    int height;
};

unsigned long pixel(Display* display, unsigned char red, unsigned char green, unsigned char blue) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(red * 257);
    colour.green = static_cast<unsigned short>(green * 257);
    colour.blue = static_cast<unsigned short>(blue * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
    return colour.pixel;
}

// A desktop: a coloured background and a light panel along the bottom that owns
// the tray selection and announces itself.
Panel makePanel(Display* display) {
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XSetWindowBackground(display, root, pixel(display, 58, 110, 165));
    XClearWindow(display, root);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    const Window panel =
        XCreateSimpleWindow(display, root, 0, height - kPanelHeight, static_cast<unsigned>(width),
                            kPanelHeight, 0, 0, pixel(display, 230, 230, 230));
    XSelectInput(display, panel, SubstructureNotifyMask);
    XSelectInput(display, root, SubstructureNotifyMask);
    XMapWindow(display, panel);
    const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
    XSetSelectionOwner(display, selection, panel, CurrentTime);
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = root;
    announce.xclient.message_type = XInternAtom(display, "MANAGER", False);
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = CurrentTime;
    announce.xclient.data.l[1] = static_cast<long>(selection);
    announce.xclient.data.l[2] = static_cast<long>(panel);
    XSendEvent(display, root, False, StructureNotifyMask, &announce);
    XSync(display, False);
    return {display, panel, width, height};
}

// Handles events until Found gives a window, or ten seconds pass.
Window awaitWindow(Display* display, const std::function<Window(const XEvent&)>& found) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (const Window window = found(event)) return window;
        }
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// Gives the agent time to draw, and forgets the events seen meanwhile.
void settle(Display* display) {
    XSync(display, False);
    std::this_thread::sleep_for(600ms);
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

// The bottom right corner of the screen.
std::vector<std::uint32_t> grabCorner(const Panel& panel) {
    XImage* image = XGetImage(panel.display, RootWindow(panel.display, DefaultScreen(panel.display)),
                              panel.width - kViewWidth, panel.height - kViewHeight, kViewWidth, kViewHeight,
                              AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kViewWidth * kViewHeight));
    for (int y = 0; y < kViewHeight; ++y) {
        for (int x = 0; x < kViewWidth; ++x)
            pixels[static_cast<std::size_t>(y * kViewWidth + x)] =
                0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tray-screenshot <staged program folder> <output PNG>\n");
        return 2;
    }
    // A user of its own, so that no running agent of the user is in the way, nor its
    // log written to.
    const std::optional<std::string> root = tw::MakePrivateRoot("tray-screenshot");
    if (!root) return 1;

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tray-screenshot: no display (run it under Xvfb)\n");
        std::filesystem::remove_all(*root);
        return 1;
    }
    const Panel panel = makePanel(display);
    tw::platform::StartError error;
    const auto agent = tw::platform::startProcess(std::string(argv[1]) + "/Addins/mon_tlm.dll", {}, &error);
    if (!agent) {
        std::fprintf(stderr, "tray-screenshot: %s\n", error.message.c_str());
        XCloseDisplay(display);
        std::filesystem::remove_all(*root);
        return 1;
    }
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Window icon = awaitWindow(display, [&](const XEvent& event) -> Window {
        const bool dock = event.type == ClientMessage && event.xclient.message_type == opcode &&
                          event.xclient.data.l[1] == 0;
        return dock ? static_cast<Window>(event.xclient.data.l[2]) : 0;
    });
    int status = 1;
    if (icon == 0) {
        std::fprintf(stderr, "tray-screenshot: the agent's icon did not dock\n");
    } else {
        const int iconX = panel.width - kIconSize - 8;
        const int iconY = panel.height - kPanelHeight + (kPanelHeight - kIconSize) / 2;
        XReparentWindow(display, icon, panel.window, panel.width - kIconSize - 8,
                        (kPanelHeight - kIconSize) / 2);
        XResizeWindow(display, icon, kIconSize, kIconSize);
        XMapWindow(display, icon);
        settle(display);
        // The pointer rests on the icon: the tooltip.
        const Window rootWindow = RootWindow(display, DefaultScreen(display));
        XWarpPointer(display, None, rootWindow, 0, 0, 0, 0, iconX + kIconSize / 2, iconY + kIconSize / 2);
        settle(display);
        const std::vector<std::uint32_t> tooltip = grabCorner(panel);
        // A click on it: the menu, the pointer on its first item.
        XEvent press{};
        press.xbutton.type = ButtonPress;
        press.xbutton.window = icon;
        press.xbutton.root = rootWindow;
        press.xbutton.button = Button1;
        press.xbutton.x = kIconSize / 2;
        press.xbutton.y = kIconSize / 2;
        press.xbutton.x_root = iconX + kIconSize / 2;
        press.xbutton.y_root = iconY;
        press.xbutton.same_screen = True;
        XSendEvent(display, icon, False, ButtonPressMask, &press);
        const Window menu = awaitWindow(display, [](const XEvent& event) -> Window {
            return event.type == MapNotify && event.xmap.override_redirect ? event.xmap.window : 0;
        });
        settle(display);
        XWindowAttributes menuPlace{};
        XGetWindowAttributes(display, menu, &menuPlace);
        XWarpPointer(display, None, rootWindow, 0, 0, 0, 0, menuPlace.x + 40, menuPlace.y + 12);
        settle(display);
        const std::vector<std::uint32_t> opened = grabCorner(panel);

        // Both views side by side on white, and the enlarged icon at the bottom right.
        const int zoomLeft = 2 * (kViewWidth + kGap);
        const int width = zoomLeft + kZoomWidth * kZoom;
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(width * kViewHeight), 0xFFFFFFFFu);
        const auto put = [&](int x, int y, std::uint32_t colour) {
            picture[static_cast<std::size_t>(y * width + x)] = colour;
        };
        for (int y = 0; y < kViewHeight; ++y) {
            for (int x = 0; x < kViewWidth; ++x) {
                const auto from = static_cast<std::size_t>(y * kViewWidth + x);
                put(x, y, tooltip[from]);
                put(kViewWidth + kGap + x, y, opened[from]);
            }
        }
        for (int y = 0; y < kZoomHeight * kZoom; ++y) {
            for (int x = 0; x < kZoomWidth * kZoom; ++x) {
                const int fromX = kViewWidth - kZoomWidth + x / kZoom;
                const int fromY = kViewHeight - kZoomHeight + y / kZoom;
                put(zoomLeft + x, kViewHeight - kZoomHeight * kZoom + y,
                    tooltip[static_cast<std::size_t>(fromY * kViewWidth + fromX)]);
            }
        }
        if (tw::SavePixels(argv[2], picture, width, kViewHeight)) status = 0;
    }
    agent->terminate();
    agent->waitForExit(5s);
    XCloseDisplay(display);
    std::filesystem::remove_all(*root);
    return status;
}
