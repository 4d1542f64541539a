#include "lib/form_placement.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ClampToScreen, KeepsTheWholeFrameOnTheArea) {
    struct Case {
        FormPlacement placement;
        ScreenArea area;
        int expectedTop, expectedLeft;
    };
    const ScreenArea screen{0, 0, 1280, 1024};
    const ScreenArea belowAPanel{0, 30, 1280, 994};
    const Case cases[] = {
        {{100, 1500, 600, 400}, screen, 100, 680},      // past the right edge
        {{900, 100, 600, 400}, screen, 624, 100},       // past the bottom edge
        {{-8, -8, 600, 400}, screen, 0, 0},             // a maximised form's negative corner
        {{-20, 100, 600, 400}, screen, 0, 100},         // the title bar above the screen
        {{0, 0, 2000, 1500}, screen, 0, 0},             // larger than the screen: corner at 0
        {{624, 680, 600, 400}, screen, 624, 680},       // exactly fitting stays
        {{625, 681, 600, 400}, screen, 624, 680},       // one pixel over on both edges
        {{10, 100, 600, 400}, belowAPanel, 30, 100},    // under a panel at the top
        {{900, 100, 600, 400}, belowAPanel, 624, 100},  // the area's bottom is the screen's
        {{0, 0, 600, 1200}, belowAPanel, 30, 0},        // too tall: the title bar still shows
    };
    for (const Case& c : cases) {
        const FormPlacement placed = ClampToScreen(c.placement, c.area);
        EXPECT_EQ(placed.top, c.expectedTop) << c.placement.top << "," << c.placement.left;
        EXPECT_EQ(placed.left, c.expectedLeft) << c.placement.top << "," << c.placement.left;
        EXPECT_EQ(placed.width, c.placement.width);
        EXPECT_EQ(placed.height, c.placement.height);
    }
}

TEST(PlaceOnScreen, FitsAFrameLargerThanTheAreaDownToTheFormsSmallestSize) {
    struct Case {
        FormPlacement placement;
        int minimumWidth, minimumHeight;
        FormPlacement expected;
    };
    const ScreenArea area{0, 0, 960, 600};
    const Case cases[] = {
        {{100, 100, 752, 665}, 752, 625, {0, 100, 752, 625}},  // the smallest size is taller than the area
        {{100, 100, 752, 665}, 300, 200, {0, 100, 752, 600}},  // fitted to the area's height
        {{-20, -30, 1200, 700}, 300, 200, {0, 0, 960, 600}},   // both ways, and onto the area
        {{50, 60, 400, 300}, 300, 200, {50, 60, 400, 300}},    // fits: untouched
        {{0, 0, 1000, 300}, 970, 200, {0, 0, 970, 300}},       // no narrower than its minimum
    };
    for (const Case& c : cases) {
        const FormPlacement placed = PlaceOnScreen(c.placement, area, c.minimumWidth, c.minimumHeight);
        EXPECT_EQ(placed.top, c.expected.top);
        EXPECT_EQ(placed.left, c.expected.left);
        EXPECT_EQ(placed.width, c.expected.width);
        EXPECT_EQ(placed.height, c.expected.height);
    }
}

}  // namespace
}  // namespace tw
