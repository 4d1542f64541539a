#pragma once

#include <cstdint>
#include <vector>

// The suite's icon, a stopwatch whose face shows part of a break cycle run, drawn
// anti-aliased at any size without a toolkit: the agent's tray icon and the icon
// files the build stages for the windows come from this one drawing.
namespace tw {

enum class SuiteIconState {
    Running,    // the teal stopwatch with its hand
    Suspended,  // grey, with the two bars of a pause on its face
};

// Size x Size pixels, rows top down, each 0xAARRGGBB with the colour multiplied by
// the alpha (premultiplied, as X Render and QImage's premultiplied format take it).
std::vector<std::uint32_t> DrawSuiteIcon(int size, SuiteIconState state = SuiteIconState::Running);

// The sizes the icon files come in.
inline constexpr int kSuiteIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace tw
