#pragma once

#include <optional>

#include "popups/stretchpad/core/exercise_table.h"

namespace tw {

// Which frame the animation timer shows next and how long until the tick after.
// A loop shows FirstFrame .. LastFrame, 0, 1, ... at the frame interval; a bounce
// runs up to the last frame and back down to 0, each end frame shown on two ticks,
// the first of them held for a second.
class FrameAnimation {
  public:
    // The animation mode of the exercise's timer: 0 bounce forward, 1 bounce
    // backward, 2 loop.
    enum Mode { BounceForward = 0, BounceBackward = 1, Loop = 2 };

    static constexpr int kEndFramePauseMs = 1000;

    // Starts over with Frames, of which LoadedFrames were loaded (fewer than the set
    // holds when a file was missing). The frame index always stays among the loaded
    // frames, whatever the set asks to start at.
    void start(const ExerciseFrames& frames, AnimationKind kind, int loadedFrames);

    struct Tick {
        int frame;       // the frame index to show now
        int intervalMs;  // until the next tick
    };
    // One timer tick; nothing when no frame was loaded.
    std::optional<Tick> tick();

  private:
    Mode mode_ = Loop;
    int frameIndex_ = 0;
    int lastFrame_ = -1;
    int frameInterval_ = 0;
};

}  // namespace tw
