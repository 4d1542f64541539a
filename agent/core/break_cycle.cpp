#include "agent/core/break_cycle.h"

#include <algorithm>

namespace tw {

bool ValidTimings(const CycleTimings& timings) {
    return timings.rest > 0 && timings.rest < timings.warning && timings.warning < timings.cycle;
}

BreakCycle::BreakCycle(const CycleTimings& timings) : timings_(timings) {
    if (!ValidTimings(timings_)) timings_ = CycleTimings{};
    // A new cycle starts rested: until input comes, nothing counts.
    rest_ = timings_.rest;
}

bool BreakCycle::setTimings(const CycleTimings& timings) {
    if (!ValidTimings(timings)) return false;
    timings_ = timings;
    rest_ = std::min(rest_, timings_.rest);
    // A reminder already showing stays; otherwise the state follows the new lengths
    // and the next second reminds when the working time is already past the warning.
    if (state_ != CycleState::Warning)
        state_ = worked_ >= soonStart() ? CycleState::Soon : CycleState::Initial;
    return true;
}

int BreakCycle::soonStart() const {
    return std::max(0, timings_.cycle - 2 * timings_.warning);
}

CycleEvent BreakCycle::step(bool active) {
    const bool restedBefore = rest_ >= timings_.rest;
    if (active) {
        rest_ = 0;
        ++active_;
    } else if (rest_ < timings_.rest) {
        ++rest_;
    }
    const bool restCompleted = !active && !restedBefore && rest_ >= timings_.rest;

    if (state_ == CycleState::Warning) {
        if (restCompleted) return endCycle(CycleEvent::BreakTaken);
        if (active) {
            ++worked_;
            if (worked_ >= timings_.cycle) return endCycle(CycleEvent::BreakIgnored);
        } else if (worked_ < timings_.cycle) {
            // The cycle's end waits while a rest goes on: it may still become the break.
            ++worked_;
        }
        return CycleEvent::Nothing;
    }
    // A cycle without any input (the agent started while the user was away) has no
    // break to record.
    if (restCompleted) return endCycle(active_ > 0 ? CycleEvent::NaturalBreak : CycleEvent::Nothing);
    if (active || rest_ < timings_.rest) return advanceWork();
    return CycleEvent::Nothing;
}

CycleEvent BreakCycle::advanceWork() {
    ++worked_;
    if (worked_ >= warningStart()) {
        if (held_) {
            worked_ = warningStart();
            return CycleEvent::Nothing;
        }
        state_ = CycleState::Warning;
        return CycleEvent::Warning;
    }
    if (state_ == CycleState::Initial && worked_ >= soonStart()) {
        state_ = CycleState::Soon;
        return CycleEvent::Soon;
    }
    return CycleEvent::Nothing;
}

CycleEvent BreakCycle::endCycle(CycleEvent event) {
    restart();
    return event;
}

void BreakCycle::restart() {
    state_ = CycleState::Initial;
    worked_ = 0;
    active_ = 0;
}

CycleEvent BreakCycle::force(CycleState state) {
    switch (state) {
        case CycleState::Initial:
            restart();
            return CycleEvent::Nothing;
        case CycleState::Soon:
            state_ = CycleState::Soon;
            worked_ = soonStart();
            return CycleEvent::Soon;
        case CycleState::Warning:
            state_ = CycleState::Warning;
            worked_ = warningStart();
            return CycleEvent::Warning;
        case CycleState::Complete:
            return endCycle(state_ == CycleState::Warning ? CycleEvent::BreakIgnored : CycleEvent::Nothing);
    }
    return CycleEvent::Nothing;
}

int BreakCycle::secondsToWarning() const {
    return std::max(0, warningStart() - worked_);
}

int BreakCycle::cycleProgress() const {
    return std::min(99, worked_ * 100 / timings_.cycle);
}

int BreakCycle::breakProgress() const {
    return std::min(99, restPercent());
}

int BreakCycle::restPercent() const {
    return std::min(100, rest_ * 100 / timings_.rest);
}

}  // namespace tw
