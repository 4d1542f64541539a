#include "agent/core/break_cycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

// Micro-pause defaults: a 5-minute cycle, 15 seconds of warning, 10 of rest.
constexpr CycleTimings kMicro{300, 15, 10};

// Steps Seconds with the same activity and returns the events that were not Nothing.
std::vector<CycleEvent> run(BreakCycle& cycle, int seconds, bool active) {
    std::vector<CycleEvent> events;
    for (int i = 0; i < seconds; ++i) {
        const CycleEvent event = cycle.step(active);
        if (event != CycleEvent::Nothing) events.push_back(event);
    }
    return events;
}

TEST(BreakCycle, WorkingTimeLeadsThroughSoonToTheWarning) {
    BreakCycle cycle(kMicro);
    // Soon one warning period before the warning, which begins 15 s before the end.
    EXPECT_TRUE(run(cycle, 269, true).empty());
    EXPECT_EQ(cycle.state(), CycleState::Initial);
    EXPECT_EQ(run(cycle, 1, true), std::vector{CycleEvent::Soon});
    EXPECT_EQ(cycle.secondsToWarning(), 15);
    EXPECT_TRUE(run(cycle, 14, true).empty());
    EXPECT_EQ(run(cycle, 1, true), std::vector{CycleEvent::Warning});
    EXPECT_EQ(cycle.state(), CycleState::Warning);
    EXPECT_EQ(cycle.cycleProgress(), 95);
}

TEST(BreakCycle, RestDuringTheWarningIsTheBreakTaken) {
    BreakCycle cycle(kMicro);
    run(cycle, 285, true);
    ASSERT_EQ(cycle.state(), CycleState::Warning);
    std::vector<int> percents;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cycle.step(false), CycleEvent::Nothing);
        percents.push_back(cycle.restPercent());
    }
    EXPECT_EQ(percents, (std::vector{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(cycle.step(false), CycleEvent::BreakTaken);
    EXPECT_EQ(cycle.state(), CycleState::Initial);
    EXPECT_EQ(cycle.workedSeconds(), 0);
    EXPECT_EQ(cycle.breakProgress(), 99);
    EXPECT_TRUE(cycle.settled());
}

TEST(BreakCycle, WorkingThroughTheWarningIgnoresTheBreak) {
    BreakCycle cycle(kMicro);
    run(cycle, 285, true);
    // A pause too short for a break does not save it, and fills the cycle too.
    EXPECT_TRUE(run(cycle, 5, false).empty());
    EXPECT_TRUE(run(cycle, 9, true).empty());
    EXPECT_EQ(run(cycle, 1, true), std::vector{CycleEvent::BreakIgnored});
    EXPECT_EQ(cycle.state(), CycleState::Initial);
    EXPECT_EQ(cycle.workedSeconds(), 0);
}

TEST(BreakCycle, TheCycleEndWaitsWhileARestGoesOn) {
    BreakCycle cycle(kMicro);
    run(cycle, 295, true);
    // The rest starts 5 s before the end and completes 5 s after it.
    EXPECT_EQ(run(cycle, 10, false), std::vector{CycleEvent::BreakTaken});
}

TEST(BreakCycle, ARestBeforeTheReminderIsANaturalBreak) {
    BreakCycle cycle(kMicro);
    run(cycle, 100, true);
    EXPECT_EQ(run(cycle, 10, false), std::vector{CycleEvent::NaturalBreak});
    EXPECT_EQ(cycle.workedSeconds(), 0);
    // Staying away records nothing more, and nothing changes any more.
    EXPECT_TRUE(run(cycle, 3600, false).empty());
    EXPECT_TRUE(cycle.settled());
    EXPECT_EQ(cycle.cycleProgress(), 0);
}

TEST(BreakCycle, ShortPausesAreWorkingTime) {
    BreakCycle cycle(kMicro);
    for (int i = 0; i < 10; ++i) {
        run(cycle, 20, true);
        run(cycle, 9, false);
    }
    EXPECT_EQ(cycle.workedSeconds(), 290);
    EXPECT_EQ(cycle.state(), CycleState::Warning);
    EXPECT_FALSE(cycle.settled());
}

TEST(BreakCycle, IdleTimeWithoutInputIsNoBreak) {
    BreakCycle cycle(kMicro);
    // The agent started while the user was away: no work, nothing to record.
    EXPECT_TRUE(run(cycle, 600, false).empty());
    EXPECT_TRUE(cycle.settled());
}

TEST(BreakCycle, AHeldCycleWaitsAtTheWarning) {
    BreakCycle cycle(kMicro);
    cycle.setHeld(true);
    EXPECT_EQ(run(cycle, 400, true), std::vector{CycleEvent::Soon});
    EXPECT_EQ(cycle.state(), CycleState::Soon);
    EXPECT_EQ(cycle.secondsToWarning(), 0);
    cycle.setHeld(false);
    EXPECT_EQ(run(cycle, 1, true), std::vector{CycleEvent::Warning});
}

TEST(BreakCycle, ForcedStates) {
    const struct {
        CycleState from;
        CycleState forced;
        CycleEvent event;
        CycleState after;
        int worked;
    } cases[] = {
        {CycleState::Initial, CycleState::Soon, CycleEvent::Soon, CycleState::Soon, 270},
        {CycleState::Initial, CycleState::Warning, CycleEvent::Warning, CycleState::Warning, 285},
        {CycleState::Warning, CycleState::Complete, CycleEvent::BreakIgnored, CycleState::Initial, 0},
        {CycleState::Soon, CycleState::Complete, CycleEvent::Nothing, CycleState::Initial, 0},
        {CycleState::Warning, CycleState::Initial, CycleEvent::Nothing, CycleState::Initial, 0},
    };
    for (const auto& c : cases) {
        BreakCycle cycle(kMicro);
        run(cycle, 20, true);
        if (c.from != CycleState::Initial) cycle.force(c.from);
        EXPECT_EQ(cycle.force(c.forced), c.event) << static_cast<int>(c.forced);
        EXPECT_EQ(cycle.state(), c.after);
        EXPECT_EQ(cycle.workedSeconds(), c.worked);
    }
}

TEST(BreakCycle, NewTimingsKeepTheWorkingTime) {
    BreakCycle cycle(kMicro);
    run(cycle, 100, true);
    EXPECT_FALSE(cycle.setTimings({60, 60, 10}));   // warning not shorter than the cycle
    EXPECT_FALSE(cycle.setTimings({300, 10, 10}));  // rest not shorter than the warning
    EXPECT_FALSE(cycle.setTimings({300, 15, 0}));
    EXPECT_EQ(cycle.timings(), kMicro);
    // A shorter cycle already past its warning reminds at the next second.
    EXPECT_TRUE(cycle.setTimings({60, 15, 10}));
    EXPECT_EQ(cycle.workedSeconds(), 100);
    EXPECT_EQ(cycle.state(), CycleState::Soon);
    EXPECT_EQ(run(cycle, 1, true), std::vector{CycleEvent::Warning});
}

TEST(BreakCycle, InvalidTimingsAtCreationGiveTheDefaults) {
    EXPECT_EQ(BreakCycle(CycleTimings{10, 20, 30}).timings(), CycleTimings{});
}

}  // namespace
}  // namespace tw
