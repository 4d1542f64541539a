#pragma once

// Where a remembered form goes on the screen: the arithmetic of restoring a saved
// position, kept apart from the widgets so it can be checked on its own.
namespace tw {

// A form's outer rectangle: its frame, title bar included.
struct FormPlacement {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FormPlacement&) const = default;
};

// The part of the screen forms may use (without the desktop's panels).
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Moves a form that would reach past the right or bottom edge of the area back onto
// it, then a Top or Left above or left of the area to its edge: a form larger than
// the area keeps its title bar on it.
FormPlacement ClampToScreen(FormPlacement placement, const ScreenArea& area);

// Shrinks a form larger than the area to the area, though never below the smallest
// size the form takes (its frame included), then clamps it.
FormPlacement PlaceOnScreen(FormPlacement placement, const ScreenArea& area, int minimumWidth,
                            int minimumHeight);

}  // namespace tw
