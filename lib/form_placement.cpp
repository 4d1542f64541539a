/*
 * Fits a remembered form rectangle onto a screen area. PlaceOnScreen first shrinks an oversized
 * width or height, then hands the result to ClampToScreen, which moves the form back inside the
 * area; because top and left are corrected last, the top-left corner wins when the form still does
 * not fit.
 */
#include "lib/form_placement.h"

#include <algorithm>

namespace tw {

FormPlacement ClampToScreen(FormPlacement placement, const ScreenArea& area) {
    const int bottom = area.top + area.height;
    const int right = area.left + area.width;
    // Bottom and right are corrected first and top and left second. For example, with area top 0
    // and height 600, a form of height 700 at top 50 first moves to -100 and then back to 0, which
    // keeps its title bar visible.
    if (placement.top + placement.height > bottom) placement.top = bottom - placement.height;
    if (placement.left + placement.width > right) placement.left = right - placement.width;
    if (placement.top < area.top) placement.top = area.top;
    if (placement.left < area.left) placement.left = area.left;
    return placement;
}

FormPlacement PlaceOnScreen(FormPlacement placement, const ScreenArea& area, int minimumWidth,
                            int minimumHeight) {
    // The minimum may keep the form larger than the area. With area width 800, a form width of
    // 1000 and a minimum of 900, the width becomes max(800, min(900, 1000)) = 900, and
    // ClampToScreen then pins the left edge to the area.
    if (placement.width > area.width)
        placement.width = std::max(area.width, std::min(minimumWidth, placement.width));
    if (placement.height > area.height)
        placement.height = std::max(area.height, std::min(minimumHeight, placement.height));
    return ClampToScreen(placement, area);
}

}  // namespace tw
