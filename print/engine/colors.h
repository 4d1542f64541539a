#pragma once

#include <cstdint>

class QColor;

namespace tw {

// A colour as the engine stores it: blue, green and red from the high byte down
// (0x00BBGGRR). A value with the high bit set names a system colour by its index.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = 0x80000008;

// The colour drawn on a page. Pages are paper, so the window-text system colour is
// black whatever the desktop theme (a dark theme must not print white text).
QColor ToQColor(TColor color);

}  // namespace tw
