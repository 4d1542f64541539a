#pragma once

#include <QFont>
#include <string>

#include "print/engine/colors.h"
#include "print/engine/font_description.h"

namespace tw {

// The font a page canvas writes with: a font description at a resolution.
struct CanvasFont {
    std::string name = "Arial";
    int size = 9;  // points; a negative size counts as its absolute value
    TFontStyles style;
    TColor color = clWindowText;
    int pixelsPerInch = 300;

    bool operator==(const CanvasFont&) const = default;
};

// The family a page font is drawn in. The suite's documents name the usual office
// fonts; each is drawn with its metric twin from the Liberation family, so text
// measures the same on every machine whatever its font configuration.
QString PageFontFamily(const std::string& fontName);

// The Liberation font files, added to the application's fonts once so that the
// twins are found even where the font configuration does not list them.
void RegisterPageFonts();

// The character height in pixels of a point size at a resolution (to the nearest
// pixel, at least 1).
int PointsToPixels(int points, int pixelsPerInch);

// The Qt font of a canvas font. Sizes are in pixels, so a recorded page replays at
// the same size on any device; kerning and shaping are off for Latin text, so a
// text is exactly as wide as the sum of its characters' advances.
QFont MakePageFont(const CanvasFont& font);

}  // namespace tw
