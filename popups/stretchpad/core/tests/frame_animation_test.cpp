// The frames the animation timer shows, tick by tick, and the intervals between them.
#include "popups/stretchpad/core/frame_animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw {
namespace {

using ::testing::ElementsAreArray;

struct Shown {
    std::vector<int> frames;
    std::vector<int> intervals;
};

Shown ticks(FrameAnimation& animation, int count) {
    Shown run;
    for (int i = 0; i < count; ++i) {
        const auto tick = animation.tick();
        if (!tick) break;
        run.frames.push_back(tick->frame);
        run.intervals.push_back(tick->intervalMs);
    }
    return run;
}

TEST(FrameAnimation, LoopsAndBouncesShowTheirFramesInOrder) {
    const struct Case {
        const char* name;
        ExerciseFrames frames;
        AnimationKind kind;
        int loaded;
        std::vector<int> expected;
    } cases[] = {
        // A loop starts at its first frame and comes round to 0.
        {"shoulder circles, photos",
         {"vs", 11, 1, 300},
         AnimationKind::Loop,
         12,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2}},
        {"posture", {"p", 1, 0, 1000}, AnimationKind::Loop, 2, {0, 1, 0, 1, 0}},
        // A bounce turns at both ends, showing each end frame twice.
        {"head turns, photos", {"vn", 14, 0, 300}, AnimationKind::Bounce, 15, {0,  1,  2,  3,  4,  5,  6,
                                                                               7,  8,  9,  10, 11, 12, 13,
                                                                               14, 14, 13, 12, 11, 10, 9,
                                                                               8,  7,  6,  5,  4,  3,  2,
                                                                               1,  0,  0,  1}},
        {"finger curls, plain",
         {"h", 4, 2, 190},
         AnimationKind::Bounce,
         5,
         {2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2}},
        {"arm turns, photos",
         {"vt", 14, 5, 150},
         AnimationKind::Bounce,
         15,
         {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 13}},
        {"finger curls, photos: starts at the end",
         {"vh", 6, 6, 300},
         AnimationKind::Bounce,
         7,
         {6, 6, 5, 4, 3, 2, 1, 0, 0, 1}},
        {"two-frame bounce", {"z", 1, 0, 1000}, AnimationKind::Bounce, 2, {0, 1, 1, 0, 0, 1}},
        // Fewer frames loaded than the set holds: the index stays among them.
        {"frame 4 of 10 missing", {"vw", 10, 1, 400}, AnimationKind::Loop, 3, {1, 2, 0, 1, 2, 0}},
        {"starts past the loaded frames", {"vh", 6, 6, 300}, AnimationKind::Bounce, 3, {2, 2, 1, 0, 0, 1, 2}},
        {"nothing loaded", {"vh", 6, 6, 300}, AnimationKind::Bounce, 0, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        FrameAnimation animation;
        animation.start(item.frames, item.kind, item.loaded);
        const Shown run =
            ticks(animation, static_cast<int>(item.expected.size()) + (item.expected.empty() ? 3 : 0));
        EXPECT_THAT(run.frames, ElementsAreArray(item.expected));
    }
}

// A loop runs at its frame interval throughout; a bounce holds each end frame for a
// second on its first showing.
TEST(FrameAnimation, ABounceHoldsItsEndFrames) {
    FrameAnimation loop;
    loop.start({"vs", 11, 1, 300}, AnimationKind::Loop, 12);
    EXPECT_THAT(ticks(loop, 13).intervals, ::testing::Each(300));

    FrameAnimation bounce;
    bounce.start({"h", 4, 2, 190}, AnimationKind::Bounce, 5);
    // frames 2, 3, 4, 4, 3, 2, 1, 0, 0, 1
    EXPECT_THAT(ticks(bounce, 10).intervals,
                ElementsAreArray({190, 190, 1000, 190, 190, 190, 190, 1000, 190, 190}));
}

}  // namespace
}  // namespace tw
