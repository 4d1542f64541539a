#pragma once

#include <functional>
#include <string>
#include <vector>

// The tray icon's menu, without drawing: its items, which are usable, and where
// each lies, so that the drawing and a test agree on the same places.
namespace tw {

enum class TrayCommand { SuspendHour, Resume, OpenConsole, Quit };

struct TrayMenuItem {
    TrayCommand command;
    std::string text;
    bool enabled = true;
};

// Suspending is offered while reminders run, resuming while they are suspended.
std::vector<TrayMenuItem> TrayMenuItems(bool suspended);

struct TrayMenuLayout {
    static constexpr int kBorder = 1;
    static constexpr int kItemHeight = 22;
    static constexpr int kPadding = 10;  // left and right of the texts

    int width = 0;
    int height = 0;
    int items = 0;

    // TextWidth gives a text's width in pixels in the menu's font.
    static TrayMenuLayout For(const std::vector<TrayMenuItem>& items,
                              const std::function<int(const std::string&)>& textWidth);
    // The item under a point of the menu window, -1 for none.
    int itemAt(int x, int y) const;
    // The middle of an item (for pointing at it).
    int itemMiddleY(int item) const { return kBorder + item * kItemHeight + kItemHeight / 2; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace tw
