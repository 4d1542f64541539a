#pragma once

#include "lib/break_settings_table.h"

// One break cycle (micro-pause or exercise break), counted in whole seconds.
//
// Working time fills the cycle: the seconds with input and the pauses between them
// that are shorter than the rest duration (one reads what one has typed). A pause
// that lasts the rest duration is a break: before the reminder it is a natural
// break, during the warning period it is the break the reminder asked for. The
// reminder comes when the warning period begins; working on until the cycle's
// length has run out ignores it. Either way a new cycle begins.
namespace tw {

enum class CycleState { Initial, Soon, Warning, Complete };

// Unless given others, the micro-pause timings of the default settings document.
struct CycleTimings {
    // Seconds from one break to the next.
    int cycle = DefaultInteger(element::MPCycleLength) * 60;
    // Seconds before the cycle's end in which the break is due.
    int warning = DefaultInteger(element::MPWarningPeriod);
    // Seconds of rest that make a break.
    int rest = DefaultInteger(element::MPRestDuration);

    bool operator==(const CycleTimings&) const = default;
};

// Rest shorter than the warning period, the warning period shorter than the cycle.
bool ValidTimings(const CycleTimings& timings);

enum class CycleEvent {
    Nothing,
    Soon,          // the cycle entered Soon
    Warning,       // the break is due: remind the user
    NaturalBreak,  // a rest before the reminder
    BreakTaken,    // the rest the reminder asked for
    BreakIgnored,  // the cycle ran out while the user worked on
};

class BreakCycle {
  public:
    explicit BreakCycle(const CycleTimings& timings = {});

    // New timings keep the working time; an invalid set is refused (false).
    bool setTimings(const CycleTimings& timings);
    const CycleTimings& timings() const { return timings_; }

    // One second has passed; Active: counted input came in it.
    CycleEvent step(bool active);
    // Jumps to State (the debug page's testing aid): Initial starts a new cycle,
    // Soon and Warning move the working time to where they begin, Complete ends the
    // cycle as if its length had run out.
    CycleEvent force(CycleState state);
    // A new cycle; the rest going on goes on.
    void restart();

    // While held, the cycle waits at the end of Soon instead of reminding (another
    // reminder has the screen).
    void setHeld(bool held) { held_ = held; }

    CycleState state() const { return state_; }
    int workedSeconds() const { return worked_; }
    int restSeconds() const { return rest_; }
    // Seconds of working time left before the break is due.
    int secondsToWarning() const;
    // 0..99: how far the cycle has run; how much of the rest has been taken.
    int cycleProgress() const;
    int breakProgress() const;
    // 0..100: how much of the rest has been taken.
    int restPercent() const;
    // Staying idle changes nothing: no working time is waiting for a rest.
    bool settled() const { return state_ != CycleState::Warning && worked_ == 0 && rest_ >= timings_.rest; }

  private:
    int soonStart() const;
    int warningStart() const { return timings_.cycle - timings_.warning; }
    CycleEvent advanceWork();
    CycleEvent endCycle(CycleEvent event);

    CycleTimings timings_;
    CycleState state_ = CycleState::Initial;
    int worked_ = 0;  // seconds of this cycle
    int active_ = 0;  // seconds with input in this cycle
    int rest_ = 0;    // seconds of the pause going on, up to the rest duration
    bool held_ = false;
};

}  // namespace tw
