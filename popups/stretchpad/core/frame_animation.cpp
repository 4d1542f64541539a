/*
 * Steps a frame index for the animation timer. start fixes the mode, the last frame actually
 * loaded and a start index inside that range. Each tick then wraps or turns at the ends, returns
 * the frame to show with its delay, and moves one step for the next call.
 */
#include "popups/stretchpad/core/frame_animation.h"

#include <algorithm>

namespace tw {

void FrameAnimation::start(const ExerciseFrames& frames, AnimationKind kind, int loadedFrames) {
    mode_ = kind == AnimationKind::Loop ? Loop : BounceForward;
    lastFrame_ = std::min(frames.LastFrame, loadedFrames - 1);
    frameInterval_ = frames.FrameInterval;
    frameIndex_ = std::clamp(frames.FirstFrame, 0, std::max(lastFrame_, 0));
}

std::optional<FrameAnimation::Tick> FrameAnimation::tick() {
    if (lastFrame_ < 0) return std::nullopt;
    // The interval is chosen before the turn: an end frame about to show is held.
    const bool atAnEnd = frameIndex_ == 0 || frameIndex_ == lastFrame_;
    const int interval = mode_ == Loop || !atAnEnd ? frameInterval_ : kEndFramePauseMs;
    if (mode_ == Loop) {
        if (frameIndex_ > lastFrame_) frameIndex_ = 0;
    } else {
        if (frameIndex_ > lastFrame_) {
            mode_ = BounceBackward;
            frameIndex_ = lastFrame_;
        }
        if (frameIndex_ < 0) {
            mode_ = BounceForward;
            frameIndex_ = 0;
        }
    }
    const Tick shown{frameIndex_, interval};
    frameIndex_ += mode_ == BounceBackward ? -1 : 1;
    return shown;
}

}  // namespace tw
