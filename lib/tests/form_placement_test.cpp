#include "lib/form_placement.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ClampToScreen, KeepsTheFormOnTheScreen) {
    struct Case {
        FormPlacement placement;
        int screenWidth, screenHeight;
        int expectedTop, expectedLeft;
    };
    const Case cases[] = {
        {{100, 1500, 600, 400}, 1280, 1024, 100, 680},  // past the right edge
        {{900, 100, 600, 400}, 1280, 1024, 624, 100},   // past the bottom edge
        {{-8, -8, 600, 400}, 1280, 1024, 0, 0},         // a maximised form's negative corner
        {{0, 0, 2000, 1500}, 1280, 1024, 0, 0},         // larger than the screen: corner at 0
        {{624, 680, 600, 400}, 1280, 1024, 624, 680},   // exactly fitting stays
        {{625, 681, 600, 400}, 1280, 1024, 624, 680},   // one pixel over on both edges
    };
    for (const Case& c : cases) {
        const FormPlacement placed = ClampToScreen(c.placement, c.screenWidth, c.screenHeight);
        EXPECT_EQ(placed.top, c.expectedTop) << c.placement.top << "," << c.placement.left;
        EXPECT_EQ(placed.left, c.expectedLeft) << c.placement.top << "," << c.placement.left;
        EXPECT_EQ(placed.width, c.placement.width);
        EXPECT_EQ(placed.height, c.placement.height);
    }
}

}  // namespace
}  // namespace tw
