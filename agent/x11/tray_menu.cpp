/*
 * Builds the menu's items from whether reminders are suspended, and measures the menu from its
 * texts. The window that draws the menu and the hit test that maps a point to an item then share
 * one layout.
 */
#include "agent/x11/tray_menu.h"

#include <algorithm>

namespace tw {

std::vector<TrayMenuItem> TrayMenuItems(bool suspended) {
    return {
        {TrayCommand::SuspendHour, "Suspend reminders for an hour", !suspended},
        {TrayCommand::Resume, "Resume reminders", suspended},
        {TrayCommand::OpenConsole, "Open Deskwise", true},
        {TrayCommand::Quit, "Quit", true},
    };
}

TrayMenuLayout TrayMenuLayout::For(const std::vector<TrayMenuItem>& items,
                                   const std::function<int(const std::string&)>& textWidth) {
    TrayMenuLayout layout;
    int widest = 0;
    for (const TrayMenuItem& item : items)
        widest = std::max(widest, textWidth(item.text));
    layout.items = static_cast<int>(items.size());
    layout.width = widest + 2 * (kPadding + kBorder);
    layout.height = layout.items * kItemHeight + 2 * kBorder;
    return layout;
}

int TrayMenuLayout::itemAt(int x, int y) const {
    if (!contains(x, y) || y < kBorder) return -1;
    // With kBorder 1 and kItemHeight 22, y 23 gives (23 - 1) / 22 = 1, the second item. The last
    // row of the bottom border, y = items * 22 + 1, gives items and so -1.
    const int item = (y - kBorder) / kItemHeight;
    return item < items ? item : -1;
}

}  // namespace tw
