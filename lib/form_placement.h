#pragma once

// Where a remembered form goes on the screen: the arithmetic of restoring a saved
// position, kept apart from the widgets so it can be checked on its own.
namespace tw {

struct FormPlacement {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// Moves a form that would reach past the right or bottom edge of a screen of the
// given size back onto it, and a negative Top or Left to 0.
FormPlacement ClampToScreen(FormPlacement placement, int screenWidth, int screenHeight);

}  // namespace tw
