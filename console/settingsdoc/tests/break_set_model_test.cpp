/*
 * Tests BreakSetModel, which keeps three linked timings consistent (a cycle, a warning period
 * inside it and a rest inside the warning) and lays out the bar that shows them. Each panel is
 * built the way its form does it: limits first, then values, then units. A case then acts on the
 * panel, and the test checks the corrected values, the limits derived from the other fields, the
 * spans of the bar and its blocks, and the animation timing. Values are corrected as each one is
 * set, so the order of the calls matters.
 */
#include "console/settingsdoc/break_set_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tw {
namespace {

using F = BreakField;

// The panels of the two settings pages as their forms set them up: limits, then
// the designed values, then the units.
BreakSetModel microPausePanel() {
    BreakSetModel panel;
    // The comma operator only chains the calls; every limit is set before any value, so the values
    // that follow are clamped against the form's limits.
    panel.SetMinimum(F::Cycle, 1), panel.SetMaximum(F::Cycle, 55);
    panel.SetMinimum(F::Rest, 1), panel.SetMaximum(F::Rest, 4);
    panel.SetMinimum(F::Warning, 2), panel.SetMaximum(F::Warning, 999);
    panel.SetValue(F::Cycle, 5), panel.SetValue(F::Rest, 4), panel.SetValue(F::Warning, 5);
    return panel;
}

BreakSetModel exerciseBreakPanel() {
    BreakSetModel panel;
    panel.SetMinimum(F::Cycle, 1), panel.SetMaximum(F::Cycle, 55);
    panel.SetMinimum(F::Rest, 1), panel.SetMaximum(F::Rest, 4);
    panel.SetMinimum(F::Warning, 1), panel.SetMaximum(F::Warning, 54);
    panel.SetValue(F::Cycle, 30), panel.SetValue(F::Rest, 3), panel.SetValue(F::Warning, 5);
    // Only rest and warning change to minutes; in the micro-pause panel they stay in seconds while
    // the cycle is in minutes.
    panel.SetUnit(F::Rest, buMin), panel.SetUnit(F::Warning, buMin);
    return panel;
}

// The panel is taken by value and the altered copy is returned, so a case can add a margin to a
// freshly built panel.
BreakSetModel withMargin(BreakSetModel panel, F field, int units) {
    panel.SetMargin(field, units);
    return panel;
}

// A stored document read as the bound panel reads it: cycle, warning, rest.
void readStored(BreakSetModel& panel, int cycle, int warning, int rest) {
    // The cycle comes first so the warning is checked against the stored cycle, and the warning
    // comes before the rest so the rest is limited by the stored warning, not by the designed one.
    panel.SetValue(F::Cycle, cycle);
    panel.SetValue(F::Warning, warning);
    panel.SetValue(F::Rest, rest);
}

void typeKeys(BreakSetModel& panel, F field, bool digit, std::string_view text) {
    // The flag must be set before the edit because it decides what an emptied field does: after
    // Backspace (false) it takes its minimum, after a digit (true) it stays empty.
    panel.SetLastKeyWasDigit(digit);
    panel.EditText(field, text);
}

// An unset optional skips its check, so each case states only the layout facts it is about.
struct Expected {
    int cycle, rest, warning;
    std::optional<int> restMaximum{};
    std::optional<int> barWidth{};
    std::optional<Span> warningBlock{};
    std::optional<int> restWidth{};
    std::optional<bool> restEmpty{};
};

TEST(BreakSetModel, KeepsTheTimingsConsistent) {
    const struct {
        const char* what;
        std::function<BreakSetModel()> panel;
        std::function<void(BreakSetModel&)> act;
        Expected expected;
    } cases[] = {
        {"micro-pause 5 min / 10 s / 15 s stays, the rest limit follows the warning",
         microPausePanel,
         [](BreakSetModel& p) {
             // The rest limit is the warning 15 less one, 14. The warning block is 15 of 300 s on
             // a 200-pixel bar, 10 wide and starting 285/300 × 200 = 190 in; the 10 s rest is 6.7
             // pixels, giving 7.
             readStored(p, 5, 15, 10);
             // 414 lies between the 379 and 479 thresholds traced below, so the bar is 200 wide.
             p.SetPanelWidth(414);
         },
         {5, 10, 15, 14, 200, Span{176 + 190, 10}, 7}},
        {"micro-pause stored rest 15 with warning 15 becomes 14",
         microPausePanel,
         [](BreakSetModel& p) { readStored(p, 5, 15, 15); },
         {5, 14, 15, 14}},
        {"a warning reaching the cycle's seconds is cut to one second below",
         microPausePanel,
         [](BreakSetModel& p) { p.SetValue(F::Warning, 300); },
         {5, 4, 299, 298}},
        {"a warning margin of 5 s keeps the warning 5 s short of the cycle",
         [] { return withMargin(microPausePanel(), F::Warning, 5); },
         [](BreakSetModel& p) { p.SetValue(F::Warning, 300); },
         {5, 4, 295, 294}},
        {"with that margin a shorter cycle cuts the warning to 5 s below it",
         [] { return withMargin(microPausePanel(), F::Warning, 5); },
         [](BreakSetModel& p) {
             // Cutting the cycle to 1 min (60 s) leaves the warning at most 55 with the 5 s
             // margin, and the rest, read as 100, follows down to 54.
             readStored(p, 5, 200, 100);
             p.SetValue(F::Cycle, 1);
         },
         {1, 54, 55, 54}},
        {"a rest margin of 3 s keeps the rest 3 s short of the warning",
         [] { return withMargin(microPausePanel(), F::Rest, 3); },
         [](BreakSetModel& p) { readStored(p, 5, 15, 15); },
         {5, 12, 15, 12}},
        {"exercise-break defaults 30 / 2 / 5 min stay",
         exerciseBreakPanel,
         [](BreakSetModel& p) { readStored(p, 30, 5, 2); },
         {30, 2, 5, 4}},
        {"exercise-break warning 5 min limits the rest to 4",
         exerciseBreakPanel,
         [](BreakSetModel& p) { p.SetValue(F::Rest, 6); },
         {30, 4, 5, 4}},
        {"exercise-break stored rest 5 with warning 5 becomes 4",
         exerciseBreakPanel,
         [](BreakSetModel& p) { readStored(p, 30, 5, 5); },
         {30, 4, 5, 4}},
        {"a warning reaching the cycle in minutes becomes the cycle less one",
         exerciseBreakPanel,
         [](BreakSetModel& p) { p.SetValue(F::Warning, 30); },
         {30, 3, 29, 28}},
        {"a cycle of 1 min: the warning cannot go below 1, so the cycle grows to 2",
         exerciseBreakPanel,
         [](BreakSetModel& p) {
             // The rest limit would be the warning less one, 0; it is held at the rest minimum 1,
             // so the rest ends equal to the warning.
             readStored(p, 30, 5, 2);
             p.SetValue(F::Cycle, 1);
         },
         {2, 1, 1, 1}},
        {"values outside the limits are brought within them",
         exerciseBreakPanel,
         [](BreakSetModel& p) {
             // 70000 is cut to the cycle maximum 55, and -4 is raised to the warning minimum 1,
             // which then limits the rest to 1.
             p.SetValue(F::Cycle, 70000);
             p.SetValue(F::Warning, -4);
         },
         {55, 1, 1, 1}},
        {"Backspace emptying a field sets its minimum",
         microPausePanel,
         [](BreakSetModel& p) { typeKeys(p, F::Rest, false, ""); },
         {5, 1, 5, 4, {}, {}, {}, false}},
        {"emptied after a digit the field stays empty",
         microPausePanel,
         [](BreakSetModel& p) { typeKeys(p, F::Rest, true, ""); },
         {5, 4, 5, 4, {}, {}, {}, true}},
        {"a typed value below the minimum stays until the field is left",
         microPausePanel,
         [](BreakSetModel& p) { typeKeys(p, F::Warning, true, "1"); },
         {5, 4, 1, 4}},
        {"leaving the field brings it within its limits",
         microPausePanel,
         [](BreakSetModel& p) {
             // While typed, the value 1 sat below the minimum and the rest kept 4; finishing
             // raises the warning to 2 and the rest limit becomes 1.
             typeKeys(p, F::Warning, true, "1");
             p.FinishEdit(F::Warning);
         },
         {5, 1, 2, 1}},
        {"typing 0 gives 1",
         microPausePanel,
         [](BreakSetModel& p) { typeKeys(p, F::Cycle, true, "0"); },
         {1, 4, 5, 4}},
        {"panel 479 wide: bar 300",
         microPausePanel,
         [](BreakSetModel& p) { p.SetPanelWidth(479); },
         {5, 4, 5, 4, 300}},
        {"panel 478 wide: bar 200",
         microPausePanel,
         [](BreakSetModel& p) { p.SetPanelWidth(478); },
         {5, 4, 5, 4, 200}},
        {"panel 379 wide: bar 200",
         microPausePanel,
         [](BreakSetModel& p) { p.SetPanelWidth(379); },
         {5, 4, 5, 4, 200}},
        {"panel 378 wide: bar 100",
         microPausePanel,
         [](BreakSetModel& p) { p.SetPanelWidth(378); },
         {5, 4, 5, 4, 100}},
        {"the warning block's offset rounds half to even",
         exerciseBreakPanel,
         [](BreakSetModel& p) {
             readStored(p, 40, 1, 0);  // offset 39/40 x 300 = 292.5
             // The bar is 300 wide; the warning block is 1/40 × 300 = 7.5, rounded to 8, and the
             // stored rest 0 is raised to 1 min, so the rest block is also 8 wide.
             p.SetPanelWidth(479);
         },
         {40, 1, 1, 1, 300, Span{176 + 292, 8}, 8}},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh panel, so no state carries over from one case to the next.
        BreakSetModel panel = c.panel();
        c.act(panel);
        const Expected& e = c.expected;
        EXPECT_EQ(panel.Value(F::Cycle), e.cycle) << c.what;
        EXPECT_EQ(panel.Value(F::Rest), e.rest) << c.what;
        EXPECT_EQ(panel.Value(F::Warning), e.warning) << c.what;
        if (e.restMaximum) {
            EXPECT_EQ(panel.Maximum(F::Rest), *e.restMaximum) << c.what;
        }
        if (e.barWidth) {
            // The bar's left edge is 176 in every case; only its width depends on the panel.
            EXPECT_EQ(panel.CycleBar(), (Span{176, *e.barWidth})) << c.what;
        }
        if (e.warningBlock) {
            EXPECT_EQ(panel.WarningBlock(), *e.warningBlock) << c.what;
        }
        if (e.restWidth) {
            EXPECT_EQ(panel.RestBlock().width, *e.restWidth) << c.what;
        }
        if (e.restEmpty) {
            EXPECT_EQ(panel.IsEmpty(F::Rest), *e.restEmpty) << c.what;
        }
    }
}

// What each field takes, with the other two as they stand.
TEST(BreakSetModel, AcceptsWhatTheOtherTimingsLeaveRoomFor) {
    // Each range is the field's own limits narrowed by the others. The warning's top is the cycle
    // in the warning's unit less one (5 min = 300 s gives 299), less any margin; the rest's top is
    // the warning less one. Where the field's own maximum is lower, as 999 is below 55 min less
    // one second, 3299, that maximum holds.
    const struct {
        const char* what;
        std::function<BreakSetModel()> panel;
        std::function<void(BreakSetModel&)> act;
        ValueRange cycle, warning, rest;
    } cases[] = {
        {"micro-pause 5 min / 15 s / 10 s: the warning ends before the cycle, the rest before the warning",
         microPausePanel,
         [](BreakSetModel& p) { readStored(p, 5, 15, 10); },
         {1, 55},
         {2, 299},
         {1, 14}},
        {"a warning margin of 5 s",
         [] { return withMargin(microPausePanel(), F::Warning, 5); },
         [](BreakSetModel& p) { readStored(p, 5, 15, 10); },
         {1, 55},
         {2, 295},
         {1, 14}},
        {"a long cycle: the warning's own limit is the lower",
         microPausePanel,
         [](BreakSetModel& p) { readStored(p, 55, 15, 10); },
         {1, 55},
         {2, 999},
         {1, 14}},
        {"exercise-break 30 / 5 / 2 min",
         exerciseBreakPanel,
         [](BreakSetModel& p) { readStored(p, 30, 5, 2); },
         {1, 55},
         {1, 29},
         {1, 4}},
        {"no room left: the top stays at the bottom",
         exerciseBreakPanel,
         [](BreakSetModel& p) {
             readStored(p, 30, 5, 2);
             p.SetValue(F::Cycle, 1);
         },
         {1, 55},
         {1, 1},
         {1, 1}},
    };
    for (const auto& c : cases) {
        BreakSetModel panel = c.panel();
        c.act(panel);
        EXPECT_EQ(panel.AcceptedRange(F::Cycle), c.cycle) << c.what;
        EXPECT_EQ(panel.AcceptedRange(F::Warning), c.warning) << c.what;
        EXPECT_EQ(panel.AcceptedRange(F::Rest), c.rest) << c.what;
    }
}

TEST(BreakSetModel, EveryLayoutGivesNoticeButAnEmptiedFieldRecomputesNothing) {
    // An emptied field triggers no recomputation, so no notice fires and the bar text keeps its
    // last value, "5 min"; the digit that follows lays the panel out again and notifies.
    BreakSetModel panel = microPausePanel();
    int notices = 0;
    panel.OnSettingChange = [&] { ++notices; };
    typeKeys(panel, F::Cycle, true, "");
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(panel.CycleBarText(), "5 min");
    typeKeys(panel, F::Cycle, true, "7");
    EXPECT_GE(notices, 1);
    EXPECT_EQ(panel.CycleBarText(), "7 min");
    // Changing the unit keeps the number 7 and reads it in hours, so the seconds become 7 × 3600.
    panel.SetUnit(F::Cycle, buHrs);
    EXPECT_EQ(panel.UnitCaption(F::Cycle), "Hrs");
    EXPECT_EQ(panel.Seconds(F::Cycle), 7 * 3600);
}

TEST(BreakSetModel, StartsWithTheDesignedLayoutUntilTheFirstTick) {
    BreakSetModel panel;
    EXPECT_EQ(panel.CycleBar(), (Span{176, 300}));
    EXPECT_EQ(panel.Band(), (Span{176, 281}));
    EXPECT_EQ(panel.WarningBlock(), (Span{457, 19}));
    EXPECT_EQ(panel.RestBlock(), (Span{457, 12}));
    // 100 ms is the period before any layout; the first Tick returns the period it sets up from
    // the laid-out blocks.
    EXPECT_EQ(panel.TimerPeriod(), 100);
    // The first tick lays the panel out (450 wide: bar 200) and moves the rest block on.
    EXPECT_EQ(panel.Tick(), 170);
    // Every span differs from the designed one above, so the first Tick did replace the whole
    // layout.
    EXPECT_EQ(panel.CycleBar(), (Span{176, 200}));
    EXPECT_EQ(panel.WarningBlock(), (Span{176 + 188, 12}));
    EXPECT_EQ(panel.RestBlock(), (Span{176 + 188 + 1, 8}));
}

// The sweep's speed, one pixel per StepInterval, is kept while the timer never
// wakes more often than every 16 ms.
TEST(BreakSetModel, TimesTheSweepByTheRoomLeftForIt) {
    // pixelsPerTick is the fewest steps whose combined time reaches 16 ms: a 12 ms step needs 2
    // (24 ms), a 7 ms step needs 3 (21 ms, since 14 is too short), and a 1 ms step needs 16; steps
    // of 18 ms and longer move one pixel per tick.
    const struct {
        int cycle, warning, rest;
        int stepInterval, timerPeriod, pixelsPerTick;
    } cases[] = {
        {55, 1, 1, 210, 210, 1},  // the rest block as wide as the warning block
        {55, 2, 1, 150, 150, 1},  // 6 pixels of room
        {55, 16, 1, 18, 18, 1},   // 82 pixels
        {55, 17, 1, 12, 24, 2},   // 88 pixels
        {55, 18, 1, 7, 21, 3},    // 93 pixels
        {55, 54, 1, 1, 16, 16},   // the warning block 100 or more pixels wider
    };
    for (const auto& c : cases) {
        BreakSetModel panel = exerciseBreakPanel();
        readStored(panel, c.cycle, c.warning, c.rest);
        panel.SetPanelWidth(479);
        // One Tick is enough, because the first tick is the one that lays the panel out and sets
        // up the timing.
        panel.Tick();
        EXPECT_EQ(panel.StepInterval(), c.stepInterval) << c.warning;
        EXPECT_EQ(panel.TimerPeriod(), c.timerPeriod) << c.warning;
        EXPECT_EQ(panel.PixelsPerTick(), c.pixelsPerTick) << c.warning;
    }
}

TEST(BreakSetModel, SweepsTheRestBlockBetweenTheWarningBlockAndTheBarsEnd) {
    BreakSetModel panel = exerciseBreakPanel();
    readStored(panel, 30, 5, 2);
    panel.SetPanelWidth(479);  // warning block 250..475, rest block 20 wide
    const Span warning = panel.WarningBlock();
    const int barEnd = panel.CycleBar().left + panel.CycleBar().width;
    int rightmost = 0;
    int leftmost = barEnd;
    int turns = 0;
    bool right = panel.MovingRight();
    // Over 1000 ticks the rest block must stay between the warning block's left edge and the bar's
    // end on every tick, reach both bounds exactly, and turn at least four times.
    for (int tick = 0; tick < 1000; ++tick) {
        panel.Tick();
        const Span rest = panel.RestBlock();
        ASSERT_GE(rest.left, warning.left);
        ASSERT_LE(rest.left + rest.width, barEnd);
        rightmost = std::max(rightmost, rest.left + rest.width);
        leftmost = std::min(leftmost, rest.left);
        // A turn is counted whenever the direction differs from the one last seen, which is then
        // stored for the next tick.
        if (panel.MovingRight() != right) ++turns, right = panel.MovingRight();
    }
    EXPECT_EQ(rightmost, barEnd);
    EXPECT_EQ(leftmost, warning.left);
    EXPECT_GE(turns, 4);
}

}  // namespace
}  // namespace tw
