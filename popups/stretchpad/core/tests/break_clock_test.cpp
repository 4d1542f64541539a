// The break clock as the coach's window shows it, second by second.
#include "popups/stretchpad/core/break_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw {
namespace {

// Parses the argument list and builds a clock for a break of BreakMinutes.
BreakClock clockFor(const std::vector<std::string>& arguments, uint16_t breakMinutes) {
    return BreakClock(ParseCoachArguments(arguments), breakMinutes);
}

struct Ticked {
    bool closeNow = false;
    // Only the first tick that asks to close is recorded. Later ones leave closeNow and closeAt as
    // they were.
    int closeAt = 0;  // the tick that closed the window, 0 when none did
};

Ticked run(BreakClock& clock, int ticks) {
    Ticked result;
    for (int i = 1; i <= ticks; ++i) {
        // Ticks count from 1, so a clock asking to close on its 120th call reports closeAt 120.
        // The remaining ticks still run.
        if (clock.tick().closeNow && result.closeAt == 0) {
            result.closeNow = true;
            result.closeAt = i;
        }
    }
    return result;
}

TEST(CoachArguments, TheFourthArgumentIsTheSecondsAlreadyTaken) {
    // Arguments are style, mode, a third value and the seconds already taken. The mode comes back
    // lower-case. A fourth argument that is not a plain non-negative number in range still counts
    // as given but yields 0 seconds.
    const struct Case {
        std::vector<std::string> arguments;
        std::string mode;
        bool hasSeconds;
        int elapsed;
    } cases[] = {
        {{}, "", false, 0},
        {{"Standard", "Demo", "1", "40"}, "demo", true, 40},
        {{"NoActor", "ENFORCED", "1"}, "enforced", false, 0},
        {{"s", "Normal", "1", "abc"}, "normal", true, 0},
        {{"s", "normal", "1", "-30"}, "normal", true, 0},
        {{"s", "normal", "1", "12x"}, "normal", true, 0},
        {{"s", "normal", "1", "99999999999999"}, "normal", true, 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(::testing::PrintToString(item.arguments));
        const CoachArguments parsed = ParseCoachArguments(item.arguments);
        // any only tells whether any argument was passed.
        EXPECT_EQ(parsed.any, !item.arguments.empty());
        EXPECT_EQ(parsed.mode, item.mode);
        EXPECT_EQ(parsed.secondsText.has_value(), item.hasSeconds);
        EXPECT_EQ(parsed.elapsedSeconds, item.elapsed);
    }
}

TEST(CoachArguments, TheRestartKeepsTheEnforcedModeWhateverTheStyle) {
    EXPECT_THAT(EnforcedRestartArguments("NoActor"), ::testing::ElementsAre("NoActor", "Enforced"));
    // An empty style is still an argument of its own: the mode stays second.
    const CoachArguments restarted = ParseCoachArguments(EnforcedRestartArguments(""));
    EXPECT_EQ(restarted.mode, "enforced");
    // The enforced mode alone gives the full-screen layout, here with a 2-minute break.
    EXPECT_EQ(BreakClock(restarted, 2).layout(), CoachLayout::FullScreen);
}

// How each mode starts: layout, buttons, bar and the clock's line.
TEST(BreakClock, EachModeStartsWithItsLayoutButtonsAndText) {
    // progress is the bar position: elapsed seconds divided by the break's minutes, capped at 60.
    // For example, 130 s of 5 minutes gives 26, 130 s of 3 minutes gives 43, and 900 s of 2
    // minutes stops at 60.
    const struct Case {
        std::vector<std::string> arguments;
        uint16_t breakMinutes;
        CoachLayout layout;
        bool closeVisible;
        bool exitEnabled;
        bool progressVisible;
        int progress;
        std::string text;
    } cases[] = {
        {{}, 2, CoachLayout::Designed, true, true, false, 0, BreakClock::kApprovalText},
        {{"Standard", "Demo", "1", "40"},
         2,
         CoachLayout::Centred,
         true,
         true,
         false,
         20,
         BreakClock::kApprovalText},
        {{"NoActor", "enforced", "1"},
         1,
         CoachLayout::FullScreen,
         false,
         false,
         true,
         0,
         "Enforced Exercise Break: \r0 minutes elapsed, 1 minute to go."},
        {{"s", "normal", "1"},
         2,
         CoachLayout::Normal,
         true,
         true,
         true,
         0,
         "Exercise Break: \r0 minutes elapsed, 2 minutes to go"},
        {{"s", "maximised", "1", "130"},
         5,
         CoachLayout::FullScreen,
         true,
         true,
         true,
         26,
         "Exercise Break: \r2 minutes elapsed, 3 minutes to go"},
        {{"s", "maximised", "1", "130"},
         3,
         CoachLayout::FullScreen,
         true,
         true,
         true,
         43,
         "Non enforced Exercise Break: \r2 minutes elapsed, 1 minute to go"},
        {{"s", "enforced", "1", "130"},
         3,
         CoachLayout::FullScreen,
         false,
         false,
         true,
         43,
         "Enforced Exercise Break: \r2 minutes elapsed, 1 minute to go"},
        // More seconds than the break has: the break is taken, never less than 0 to go.
        {{"s", "normal", "1", "900"},
         2,
         CoachLayout::Normal,
         true,
         true,
         true,
         60,
         "Exercise Break: \r2 minutes elapsed, 0 minutes to go"},
        // A break length of 0 counts as 2 minutes.
        {{"s", "normal", "1", "60"},
         0,
         CoachLayout::Normal,
         true,
         true,
         true,
         30,
         "Non enforced Exercise Break: \r1 minute elapsed, 1 minute to go"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(::testing::PrintToString(item.arguments) + " break " +
                     std::to_string(item.breakMinutes));
        const BreakClock clock = clockFor(item.arguments, item.breakMinutes);
        EXPECT_EQ(clock.layout(), item.layout);
        EXPECT_EQ(clock.closeVisible(), item.closeVisible);
        // In every case the Pause button is shown exactly when the Close button is.
        EXPECT_EQ(clock.pauseVisible(), item.closeVisible);
        EXPECT_EQ(clock.exitEnabled(), item.exitEnabled);
        EXPECT_EQ(clock.progressVisible(), item.progressVisible);
        EXPECT_EQ(clock.progressPosition(), item.progress);
        EXPECT_EQ(clock.durationText(), item.text);
        // No clock starts out over, not even one 900 seconds into a 2-minute break.
        EXPECT_FALSE(clock.breakOver());
    }
}

// What the clock shows and does after a number of seconds.
TEST(BreakClock, TheSecondsBringTheMinuteTextsAndTheEndOfTheBreak) {
    // Each tick is one second. So 40 s taken plus 2 ticks is 42 s, and 42 over 2 minutes puts the
    // bar at 21. A run of 59 ticks still reads 0 minutes elapsed, since only whole minutes count.
    // closeAt 0 means no tick asked to close. Demo and enforced windows reach their end without
    // asking. A normal 2-minute window asks at tick 120, or at tick 80 when it started 40 s in.
    const struct Case {
        const char* name;
        std::vector<std::string> arguments;
        uint16_t breakMinutes;
        int ticks;
        std::string text;
        int progress;
        bool over;
        int closeAt;
    } cases[] = {
        {"demo keeps its text",
         {"Standard", "Demo", "1", "40"},
         2,
         200,
         BreakClock::kApprovalText,
         60,
         true,
         0},
        {"demo bar", {"Standard", "Demo", "1", "40"}, 2, 2, BreakClock::kApprovalText, 21, false, 0},
        {"no arguments",
         {},
         2,
         60,
         "Non enforced Exercise Break: \r1 minute elapsed, 1 minute to go",
         30,
         false,
         0},
        {"enforced minute",
         {"s", "enforced", "1"},
         3,
         120,
         "Enforced Exercise Break: \r2 minutes elapsed, 1 minute to go",
         40,
         false,
         0},
        {"enforced end",
         {"NoActor", "enforced", "1"},
         1,
         60,
         "Enforced Exercise Break: \r1 minute elapsed",
         60,
         true,
         0},
        {"enforced before end",
         {"NoActor", "enforced", "1"},
         1,
         59,
         "Enforced Exercise Break: \r0 minutes elapsed, 1 minute to go.",
         59,
         false,
         0},
        // Only an enforced window calls itself enforced.
        {"maximised",
         {"s", "maximised", "1"},
         3,
         60,
         "Non enforced Exercise Break: \r1 minute elapsed, 2 minutes to go",
         20,
         false,
         0},
        {"normal closes itself",
         {"s", "normal", "1"},
         2,
         130,
         "Non enforced Exercise Break: \r2 minutes elapsed",
         60,
         true,
         120},
        {"normal from 40 s",
         {"s", "normal", "1", "40"},
         2,
         80,
         "Non enforced Exercise Break: \r2 minutes elapsed",
         60,
         true,
         80},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        BreakClock clock = clockFor(item.arguments, item.breakMinutes);
        // Runs past the end keep ticking after the break is over. The texts and the bar must not
        // change further.
        const Ticked ticked = run(clock, item.ticks);
        EXPECT_EQ(clock.durationText(), item.text);
        EXPECT_EQ(clock.progressPosition(), item.progress);
        EXPECT_EQ(clock.breakOver(), item.over);
        EXPECT_EQ(ticked.closeAt, item.closeAt);
        // Once a break is over, the bar is hidden and every button comes back, enforced or not.
        if (item.over) {
            EXPECT_FALSE(clock.progressVisible());
            EXPECT_TRUE(clock.closeVisible());
            EXPECT_TRUE(clock.pauseVisible());
            EXPECT_TRUE(clock.exitEnabled());
        }
    }
}

TEST(BreakClock, OnlyAFullScreenWindowIsKeptInFront) {
    BreakClock fullScreen = clockFor({"s", "maximised", "1"}, 2);
    BreakClock normal = clockFor({"s", "normal", "1"}, 2);
    // keepInFront is read from the first tick. It is set for the maximised window only.
    EXPECT_TRUE(fullScreen.tick().keepInFront);
    EXPECT_FALSE(normal.tick().keepInFront);
}

// Alt+F4 on an enforced break before its end starts it again; afterwards, or by
// the Close button, the window just closes.
TEST(BreakClock, AnEnforcedBreakClosedEarlyStartsAgain) {
    BreakClock enforced = clockFor({"NoActor", "enforced", "1"}, 1);
    // false is the Alt+F4 case. Before the minute is up, the enforced break does not just close.
    EXPECT_FALSE(enforced.closesWithoutRestart(false));
    run(enforced, 60);
    EXPECT_TRUE(enforced.closesWithoutRestart(false));

    BreakClock demo = clockFor({"Standard", "Demo", "1", "40"}, 2);
    // A demo closes freely, and true, the Close button, closes even an enforced break at its
    // start.
    EXPECT_TRUE(demo.closesWithoutRestart(false));
    EXPECT_TRUE(clockFor({"s", "enforced", "1"}, 2).closesWithoutRestart(true));
}

}  // namespace
}  // namespace tw
