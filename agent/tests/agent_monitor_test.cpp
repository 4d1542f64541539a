/*
 * Drives an AgentMonitor second by second against a manual clock and recorded input, with one
 * Recorder playing the console, the reminder pop-ups, the break log and the suspension store, and
 * checks what the monitor asked of each. Each fixture test sets BreakSettings, calls start() for a
 * fresh monitor over the same clock, input and Recorder, then spends seconds working or resting
 * through run() and inspects the Recorder's lists. The Recorder outlives each restart, so tests
 * that restart clear the lists they check. The default timings show in the expectations: a
 * micropause reminder at 285 seconds of work and a 10-second rest, an exercise break reminder at
 * 1500 seconds and a 120-second rest.
 */
#include "agent/core/agent_monitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "agent/tests/manual_clock.h"
#include "lib/break_monitor_protocol.h"
#include "lib/dates.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a wall time from calendar fields; the optionals from TryEncodeDate and TryEncodeTime are
// dereferenced without a check, so callers must pass a valid date and time.
TDateTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    return ComposeDateTime(*TryEncodeDate(year, month, day), *TryEncodeTime(hour, minute, second, 0));
}

// Records what the monitor does to the console, the pop-ups, the log and the
// stored suspension.
class Recorder : public ConsolePort, public ReminderPort, public BreakLogPort, public SuspendStore {
  public:
    // Tests set this to true together with consoleJoined(); until then no status is posted.
    bool consoleListening() const override { return listening; }
    // Keeps every post in order in statuses for sequence checks, and the latest value per code in
    // last for tests that only care about the end state.
    void postStatus(platform::WParam code, platform::LParam value) override {
        statuses.emplace_back(code, value);
        last[code] = value;
    }
    // A later text for the same tag overwrites the earlier one, so texts holds only what the
    // console would show now.
    void sendText(std::uint64_t tag, const std::string& text) override { texts[tag] = text; }

    // Records the kind as its enum value, so MicroPause appears as "show 0" and ExerciseBreak as
    // "show 1". Whether the pop-up starts, and so whether it counts as open, follows startsWork; a
    // false return is what the monitor logs as an unseen break.
    bool showReminder(BreakKind kind) override {
        reminders.push_back("show " + std::to_string(static_cast<int>(kind)));
        open = startsWork;
        return startsWork;
    }
    // Records the mode word and style, e.g. "coach Enforced ShowEx"; it leaves open untouched, so
    // a running coach is never reported as an open reminder, and its success also follows
    // startsWork.
    bool startCoach(CoachMode mode, const std::string& style) override {
        reminders.push_back(std::string("coach ") + CoachModeWord(mode) + " " + style);
        return startsWork;
    }
    // Splits the pop-up's messages: kReminderInactivity carries the seconds of rest taken,
    // collected in progress; any other code is recorded by number among the reminder events.
    void reminderStatus(platform::WParam code, platform::LParam value) override {
        if (code == kReminderInactivity) {
            progress.push_back(static_cast<int>(value));
        } else {
            reminders.push_back("status " + std::to_string(code));
        }
    }
    // Recorded in order with the shows, and marks the pop-up as gone for reminderOpen().
    void closeReminder() override {
        reminders.push_back("close");
        open = false;
    }
    bool reminderOpen() const override { return open; }

    void logBreak(const BreakEvent& event) override { logged.push_back(event); }
    void monthChanged() override { ++monthChanges; }

    // The stored suspension is a plain optional: load returns it, save replaces it (nullopt clears
    // it), always reports success and counts calls, so a test can check that a stale value costs
    // exactly one save.
    std::optional<TDateTime> load() const override { return stored; }
    bool save(std::optional<TDateTime> until) override {
        stored = until;
        ++saves;
        return true;
    }

    // No console at first; tests that check statuses or texts set this and call consoleJoined().
    bool listening = false;
    // Set to false to make both the pop-ups and the coach fail to start.
    bool startsWork = true;
    bool open = false;  // the pop-up started last runs
    std::vector<std::pair<platform::WParam, platform::LParam>> statuses;
    std::map<platform::WParam, platform::LParam> last;
    std::map<std::uint64_t, std::string> texts;
    std::vector<std::string> reminders;
    std::vector<int> progress;
    std::vector<BreakEvent> logged;
    int monthChanges = 0;
    // Tests seed this before start() to stand for a suspension already in the store.
    std::optional<TDateTime> stored;
    int saves = 0;
};

// "MP taken", "MP ignored", "EB natural" for each logged event.
std::vector<std::string> kinds(const std::vector<BreakEvent>& events) {
    // Maps each event to a short label; e.g. MicroPause false, NaturalBreak false, Ignored true,
    // Displayed false gives "EB ignored unseen". NaturalBreak wins over Ignored, and Displayed
    // only qualifies taken or ignored events.
    std::vector<std::string> out;
    for (const BreakEvent& e : events) {
        std::string text = e.MicroPause ? "MP " : "EB ";
        text += e.NaturalBreak ? "natural"
                : e.Ignored    ? (e.Displayed ? "ignored" : "ignored unseen")
                               : (e.Displayed ? "taken" : "taken unseen");
        out.push_back(text);
    }
    return out;
}

// Holds the clock, input, Recorder and settings that each restarted monitor shares; the monitor is
// the only member replaced between starts.
class AgentMonitorTest : public ::testing::Test {
  protected:
    // Every test begins with a running monitor on default settings; tests that change settings
    // before their first check call start() again.
    void SetUp() override { start(); }

    void start() {
        // The one Recorder fills all four roles of MonitorPorts.
        monitor = std::make_unique<AgentMonitor>(clock, activity, MonitorPorts{ports, ports, ports, ports},
                                                 settings);
        monitor->start();
    }
    // Seconds of the clock, with input in each when Active.
    void run(int seconds, bool active) {
        // Each step notes input at the current moment when active, moves the clock one second,
        // then lets the monitor process it; run(n, ...) thus moves the clock by n * 1000 ms and
        // calls advance n times.
        for (int i = 0; i < seconds; ++i) {
            if (active) activity.note(clock.now());
            clock.advance(1000);
            monitor->advance();
        }
    }

    testing::ManualClock clock{at(2024, 3, 14, 9, 0)};
    RecordedActivity activity;
    Recorder ports;
    BreakSettings settings;
    std::unique_ptr<AgentMonitor> monitor;
};

TEST_F(AgentMonitorTest, RemindsAfterFiveMinutesOfWorkAndRecordsTheBreakTaken) {
    // 284 seconds of work leave the micropause quiet; the 285th brings the reminder, fifteen
    // seconds before its 300-second cycle ends.
    run(284, true);
    EXPECT_THAT(ports.reminders, IsEmpty());
    run(1, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0"));
    // Five more seconds of work keep the reminder open at no rest, then ten idle seconds complete
    // the 10-second rest.
    run(5, true);
    run(10, false);
    // The pop-up is told the seconds of rest taken, the whole ten once the break is taken.
    EXPECT_THAT(ports.progress, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "close"));
    ASSERT_THAT(kinds(ports.logged), ElementsAre("MP taken"));
    // The event is stamped 285 + 5 + 10 = 300 seconds after the clock's start, the moment the rest
    // completes, not when the reminder showed.
    EXPECT_EQ(ports.logged[0].When, at(2024, 3, 14, 9, 5, 0));
}

TEST_F(AgentMonitorTest, TheReminderIsToldTheSecondsOfRestTakenUpToTheBreaksLength) {
    const struct Case {
        BreakKind kind;
        CycleTimings timings;
        int work;    // seconds of work until the reminder shows
        int rested;  // seconds of rest before the user works again
    } cases[] = {
        {BreakKind::MicroPause, {300, 45, 30}, 255, 10},         // a 30-second micropause
        {BreakKind::ExerciseBreak, {1800, 300, 120}, 1500, 40},  // a two-minute exercise break
        {BreakKind::ExerciseBreak, {1800, 300, 120}, 1500, 119},
    };
    for (const Case& item : cases) {
        // Each case switches on only its own kind, so the other kind's reminder cannot show during
        // the run.
        const bool micro = item.kind == BreakKind::MicroPause;
        settings.microPause.enabled = micro;
        settings.exerciseBreak.enabled = !micro;
        (micro ? settings.microPause : settings.exerciseBreak).timings = item.timings;
        // start() rebuilds the monitor with the case's settings; the Recorder lists are cleared
        // because the Recorder lives across cases.
        start();
        ports.progress.clear();
        ports.reminders.clear();
        const std::string name = micro ? "micropause " : "exercise break ";
        SCOPED_TRACE(name + std::to_string(item.rested));

        // work is the first timing less the second: 300 − 45 = 255 for the micropause, 1800 − 300
        // = 1500 for the exercise break.
        run(item.work, true);
        ASSERT_THAT(ports.reminders, ElementsAre(micro ? "show 0" : "show 1"));
        // 119 in the last case stops one second short of the 120-second rest, so the break is not
        // yet taken and the reminder stays.
        run(item.rested, false);
        EXPECT_EQ(ports.progress.back(), item.rested);
        // Back at work: the rest starts again from nothing.
        run(1, true);
        EXPECT_EQ(ports.progress.back(), 0);
        // A full rest of timings.rest seconds, e.g. 30 in the micropause case, counts up from the
        // 0 of the active second and closes the pop-up.
        run(item.timings.rest, false);

        // Expected progress is two runs from zero: 0..rested for the interrupted rest, then
        // 0..rest for the completed one, whose zero is the one sent in the active second.
        std::vector<int> expected;
        for (int second = 0; second <= item.rested; ++second)
            expected.push_back(second);
        for (int second = 0; second <= item.timings.rest; ++second)
            expected.push_back(second);
        EXPECT_EQ(ports.progress, expected);
        EXPECT_EQ(ports.reminders.back(), "close");
    }
}

TEST_F(AgentMonitorTest, AnIgnoredReminderStaysUntilTheNextRestUnlessItClosesAtTheCycleEnd) {
    // Working through the whole 300-second cycle logs the micropause as ignored but leaves its
    // reminder open, with no close recorded.
    run(300, true);
    EXPECT_THAT(kinds(ports.logged), ElementsAre("MP ignored"));
    EXPECT_THAT(ports.reminders, ElementsAre("show 0"));
    run(20, true);
    // After 20 more seconds of work, 10 idle seconds are a full rest, which closes the lingering
    // reminder.
    run(10, false);
    EXPECT_THAT(kinds(ports.logged), ElementsAre("MP ignored", "MP natural"));
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "close"));

    // With closeOnCycleEnd the same 300 seconds of work close the reminder as its cycle ends,
    // without any rest.
    settings.microPause.closeOnCycleEnd = true;
    monitor->applySettings(settings);
    ports.reminders.clear();
    run(300, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "close"));
}

TEST_F(AgentMonitorTest, NaturalBreaksAreRecordedOncePerRest) {
    // An hour idle logs one natural break per kind, not one per micropause cycle that would fit in
    // it; the later 200 idle seconds exceed the 120-second exercise rest and log both again.
    run(60, true);
    run(3600, false);
    run(30, true);
    run(200, false);
    // The exercise break's two-minute rest counts as one too.
    EXPECT_THAT(kinds(ports.logged), ElementsAre("MP natural", "EB natural", "MP natural", "EB natural"));
    // Neither 60 nor 30 seconds of work reaches the 285-second warning, so no reminder shows.
    EXPECT_THAT(ports.reminders, IsEmpty());
}

TEST_F(AgentMonitorTest, AnIgnoredReminderStaysOpenThroughTheNextCyclesUntilTheRest) {
    // With only micropauses running, 900 seconds of work are three whole 300-second cycles.
    settings.exerciseBreak.enabled = false;
    start();
    // Never a rest for three cycles: the one reminder stays, its bar at no rest.
    run(900, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0"));
    EXPECT_THAT(kinds(ports.logged), ElementsAre("MP ignored", "MP ignored", "MP ignored"));
    EXPECT_THAT(ports.progress, ::testing::Each(0));
    // Into the fourth cycle's warning, then the rest: its bar follows it, full as it closes.
    run(285, true);
    ports.progress.clear();
    run(10, false);
    EXPECT_THAT(ports.progress, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "close"));
    // Resting during the warning counts the fourth micropause as taken, not natural.
    EXPECT_THAT(kinds(ports.logged), ElementsAre("MP ignored", "MP ignored", "MP ignored", "MP taken"));

    // Rested between two warnings, the ignored reminder closes at the rest's end, full too.
    ports.reminders.clear();
    // These 300 seconds run the next cycle through its warning and end, so its reminder is open
    // and already ignored when the rest begins.
    run(300, true);
    ports.progress.clear();
    run(10, false);
    EXPECT_THAT(ports.progress, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "close"));
}

TEST_F(AgentMonitorTest, AnIgnoredReminderThatWentIsShownAgainAtTheNextWarning) {
    run(300, true);
    // The Recorder now reports no open reminder; at the next cycle's warning, 300 + 285 seconds
    // in, the monitor shows a second one.
    ports.open = false;  // closed by the console, say
    run(285, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "show 0"));
}

TEST_F(AgentMonitorTest, AnExerciseBreakCoversTheMicropauseDueWithIt) {
    // Micropause reminder due at 200 − 30 = 170 seconds, exercise break reminder at 240 − 60 = 180
    // with a 30-second rest.
    settings.microPause.timings = {200, 30, 10};
    settings.exerciseBreak.timings = {240, 60, 30};
    start();
    run(170, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0"));
    run(10, true);
    // At 180 seconds the exercise break's reminder replaces the micropause's: the micropause
    // pop-up closes first and its cycle goes back to Initial.
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "close", "show 1"));
    EXPECT_EQ(monitor->cycle(BreakKind::MicroPause).state(), CycleState::Initial);
    // 30 idle seconds cover both rests: the micropause's 10 seconds log it as natural, the
    // exercise break's 30 as taken.
    run(30, false);
    EXPECT_THAT(kinds(ports.logged), ElementsAre("MP natural", "EB taken"));
}

TEST_F(AgentMonitorTest, AMicropauseWaitsWhileAnExerciseBreakIsDue) {
    // The micropause's warning falls due at 200 − 10 = 190 seconds, inside the exercise break's
    // reminder that runs from 180 to its cycle end at 240, so it waits.
    settings.microPause.timings = {200, 10, 5};
    settings.exerciseBreak.timings = {240, 60, 30};
    start();
    run(239, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 1"));
    // The exercise break runs out; the micropause reminds in the same second.
    run(1, true);
    EXPECT_THAT(kinds(ports.logged), ElementsAre("EB ignored"));
    EXPECT_THAT(ports.reminders, ElementsAre("show 1", "close", "show 0"));
}

TEST_F(AgentMonitorTest, AnEnforcedExerciseBreakIsRestWhateverTheInput) {
    // Enforced with micropauses off: only the exercise break runs, its warning at 1500 seconds
    // starting the coach in Enforced mode.
    settings.enforcedBreak = true;
    settings.exerciseStyle = "ShowEx";
    settings.microPause.enabled = false;
    start();
    run(1500, true);
    EXPECT_THAT(ports.reminders, ElementsAre("coach Enforced ShowEx"));
    // 120 more seconds of input still complete the two-minute rest, which is logged as taken.
    run(120, true);
    EXPECT_THAT(kinds(ports.logged), ElementsAre("EB taken"));
    // The coach closes itself; nothing to close.
    EXPECT_THAT(ports.reminders, ElementsAre("coach Enforced ShowEx"));
}

// The style "Show excersies" brings the coach itself, in its window or on the whole
// screen as the message behaviour says; the person's input still counts, so working
// on through the coach ignores the break.
TEST_F(AgentMonitorTest, TheShowExercisesStyleBringsTheCoachInPlaceOfTheReminder) {
    // Micropauses are off so only the exercise break's coach shows; closeOnCycleEnd picks Normal
    // when true and Maximised when false.
    settings.exerciseStyle = "ShowEx";
    settings.microPause.enabled = false;
    for (const bool closeOnCycleEnd : {true, false}) {
        SCOPED_TRACE(closeOnCycleEnd ? "closes at the cycle's end" : "closes once taken");
        settings.exerciseBreak.closeOnCycleEnd = closeOnCycleEnd;
        ports.reminders.clear();
        ports.logged.clear();
        start();
        run(1500, true);
        EXPECT_THAT(ports.reminders,
                    ElementsAre(closeOnCycleEnd ? "coach Normal ShowEx" : "coach Maximised ShowEx"));
        // 300 more seconds of work reach the 1800-second cycle end and log the break as ignored.
        run(300, true);
        EXPECT_THAT(kinds(ports.logged), ElementsAre("EB ignored"));
    }
    // Should the coach not start, the reminder comes as for any other style.
    ports.reminders.clear();
    // startsWork false fails both startCoach and showReminder, so the fallback "show 1" is
    // recorded after the coach attempt.
    ports.startsWork = false;
    settings.exerciseBreak.closeOnCycleEnd = true;
    start();
    run(1500, true);
    EXPECT_THAT(ports.reminders, ElementsAre("coach Normal ShowEx", "show 1"));
}

TEST(ExerciseBreakCoach, FollowsEnforcementTheStyleAndTheVisualReminder) {
    // Builds settings that differ from the defaults only in the four fields these cases vary.
    const auto settingsWith = [](bool enforced, const char* style, bool visual, bool closeOnCycleEnd) {
        BreakSettings settings;
        settings.enforcedBreak = enforced;
        settings.exerciseStyle = style;
        settings.exerciseBreak.visual = visual;
        settings.exerciseBreak.closeOnCycleEnd = closeOnCycleEnd;
        return settings;
    };
    const struct Case {
        const char* name;
        BreakSettings settings;
        std::optional<CoachMode> coach;
    } cases[] = {
        {"the defaults", BreakSettings{}, std::nullopt},
        {"enforced", settingsWith(true, "NoActor", true, true), CoachMode::Enforced},
        {"enforced, whatever else", settingsWith(true, "ShowEx", false, false), CoachMode::Enforced},
        {"show exercises", settingsWith(false, "ShowEx", true, true), CoachMode::Normal},
        {"in any case", settingsWith(false, "showex", true, true), CoachMode::Normal},
        {"closes once taken", settingsWith(false, "ShowEx", true, false), CoachMode::Maximised},
        {"no visual reminder", settingsWith(false, "ShowEx", false, true), std::nullopt},
        {"an assistant", settingsWith(false, "pig", true, false), std::nullopt},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // In these cases enforcement gives Enforced whatever the style or visual setting;
        // otherwise the exercise style in any letter case, with a visual reminder, gives Normal
        // when it closes at cycle end and Maximised when not, and the defaults or another style
        // give no coach.
        EXPECT_EQ(ExerciseBreakCoach(item.settings), item.coach);
    }
}

TEST_F(AgentMonitorTest, AReminderThatCannotStartIsRecordedAsUnseen) {
    // The reminder fails to start, yet the rest after it is still logged as taken, marked unseen
    // since nothing was displayed.
    ports.startsWork = false;
    run(285, true);
    run(10, false);
    EXPECT_THAT(kinds(ports.logged), ElementsAre("MP taken unseen"));
    // With neither visual nor sound, the monitor does not try to show the reminder at all during
    // the next 300 seconds of work.
    settings.microPause.visual = settings.microPause.sound = false;
    monitor->applySettings(settings);
    ports.reminders.clear();
    run(300, true);
    EXPECT_THAT(ports.reminders, IsEmpty());
}

TEST_F(AgentMonitorTest, ASwitchedOffKindRunsNoCycle) {
    settings.microPause.enabled = false;
    start();
    // Joining the console with micropauses off: it receives the switched-off text and a cycle
    // status of 0 for micropauses, while the exercise break still reports its own.
    ports.listening = true;
    monitor->consoleJoined();
    // 620 seconds stay below the exercise break's 1500-second warning and the 20 idle seconds
    // below its 120-second rest, so nothing is shown or logged for it either.
    run(600, true);
    run(20, false);
    EXPECT_THAT(ports.reminders, IsEmpty());
    EXPECT_THAT(ports.logged, IsEmpty());
    EXPECT_EQ(ports.texts[kCopyDataMicroPauseText], "Micropauses are switched off.");
    EXPECT_EQ(ports.last[kStatusMicroPauseCycle], 0);
    EXPECT_EQ(ports.last[kStatusExerciseBreakCycle], 34);
}

TEST_F(AgentMonitorTest, SwitchingAKindOffClosesItsReminder) {
    // Disabling micropauses during their warning closes the open reminder; enabling them again
    // restarts the cycle with no worked seconds kept.
    run(285, true);
    settings.microPause.enabled = false;
    monitor->applySettings(settings);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "close"));
    settings.microPause.enabled = true;
    monitor->applySettings(settings);
    EXPECT_EQ(monitor->cycle(BreakKind::MicroPause).workedSeconds(), 0);
}

TEST_F(AgentMonitorTest, TheActivityKindsGoToTheSource) {
    // applySettings hands the activity kinds to the RecordedActivity source, here one switched on
    // and one off.
    settings.activity.mouseMove = true;
    settings.activity.keyPress = false;
    monitor->applySettings(settings);
    EXPECT_EQ(activity.kinds(), settings.activity);
}

TEST_F(AgentMonitorTest, TheConsoleGetsEveryChangeAndAHeartbeat) {
    // Three seconds with no console listening post nothing; after consoleJoined() one second
    // brings four statuses at once and both texts.
    run(3, true);
    EXPECT_THAT(ports.statuses, IsEmpty());
    ports.listening = true;
    monitor->consoleJoined();
    run(1, true);
    EXPECT_THAT(ports.statuses, ElementsAre(std::pair<platform::WParam, platform::LParam>{210, 0},
                                            std::pair<platform::WParam, platform::LParam>{211, 1},
                                            std::pair<platform::WParam, platform::LParam>{220, 0},
                                            std::pair<platform::WParam, platform::LParam>{221, 0}));
    EXPECT_EQ(ports.texts[kCopyDataMicroPauseText], "Next micropause in about 5 minutes.");
    EXPECT_EQ(ports.texts[kCopyDataExerciseBreakText], "Next exercise break in about 25 minutes.");
    // Away for good: the bars stop moving, but the heartbeat goes on every 5 seconds.
    run(200, false);
    // After 200 idle seconds both rests are complete; the 20 seconds that follow post four rounds,
    // one every 5 seconds, with unchanged values.
    ports.statuses.clear();
    run(20, false);
    EXPECT_THAT(ports.statuses, ElementsAre(std::pair<platform::WParam, platform::LParam>{211, 0},
                                            std::pair<platform::WParam, platform::LParam>{221, 0},
                                            std::pair<platform::WParam, platform::LParam>{211, 0},
                                            std::pair<platform::WParam, platform::LParam>{221, 0},
                                            std::pair<platform::WParam, platform::LParam>{211, 0},
                                            std::pair<platform::WParam, platform::LParam>{221, 0},
                                            std::pair<platform::WParam, platform::LParam>{211, 0},
                                            std::pair<platform::WParam, platform::LParam>{221, 0}));
    // With the console listening, the 5-second heartbeat sets the next wake even while idle.
    EXPECT_EQ(monitor->nextWake(), clock.now() + 5000);
}

TEST_F(AgentMonitorTest, TheTextsFollowTheCycle) {
    // The steps add up to 200, 230, 270 and 285 seconds of work, the last reaching the micropause
    // warning, whose text names the 10-second rest.
    ports.listening = true;
    monitor->consoleJoined();
    const struct {
        int seconds;
        const char* text;
    } steps[] = {
        {200, "Next micropause in about 2 minutes."},
        {30, "Next micropause in about a minute."},
        {40, "Micropause soon."},
        {15, "Time for a micropause: rest for 10 seconds."},
    };
    for (const auto& step : steps) {
        run(step.seconds, true);
        EXPECT_EQ(ports.texts[kCopyDataMicroPauseText], step.text);
    }
}

TEST_F(AgentMonitorTest, IdleTimeCostsNoWakeUps) {
    // While working the monitor wakes every second; 120 idle seconds are enough for both the 10-
    // and 120-second rests, after which nothing is due until the month changes.
    run(30, true);
    EXPECT_EQ(monitor->nextWake(), clock.now() + 1000);
    run(120, false);
    // Both rests are complete: the next wake is the start of next month.
    EXPECT_EQ(monitor->nextWake(), MomentOf(clock, at(2024, 4, 1, 0, 0)));
    // Input wakes the monitor, which counts the second it came in.
    activity.note(clock.now() + 300);
    EXPECT_EQ(monitor->nextWake(), clock.now() + 1000);
    // Three hours later: that one second of input brought no break due.
    clock.advance(3 * 3600 * 1000);
    monitor->advance();
    // One second of work followed by three idle hours leaves no worked seconds: the long gap
    // resets the count.
    EXPECT_EQ(monitor->cycle(BreakKind::MicroPause).workedSeconds(), 0);
}

TEST_F(AgentMonitorTest, ASuspensionStopsRemindersAndEndsByItself) {
    ports.listening = true;
    monitor->consoleJoined();
    run(285, true);
    // Zero minutes and one over kMaxSuspendMinutes are refused; 60 minutes are accepted during the
    // open warning at 285 seconds.
    EXPECT_FALSE(monitor->suspendFor(0));
    EXPECT_FALSE(monitor->suspendFor(AgentMonitor::kMaxSuspendMinutes + 1));
    ASSERT_TRUE(monitor->suspendFor(60));
    // The open reminder hears that monitoring stopped, then closes.
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "status 102", "close"));
    // TDateTime counts days, so 1.0 / 24 is the hour asked for, measured from the clock's wall
    // time when suspendFor ran.
    const TDateTime until = clock.wallTime(clock.now()) + 1.0 / 24;
    ASSERT_TRUE(ports.stored.has_value());
    EXPECT_NEAR(*ports.stored, until, 1e-9);
    // rfind at position 0 tests whether the console text starts with the given words.
    EXPECT_EQ(ports.texts[kCopyDataMicroPauseText].rfind("Reminders suspended until ", 0), 0u);
    // With no console listening, the suspension's end is the only thing due, so it becomes the
    // next wake.
    ports.listening = false;
    EXPECT_EQ(monitor->nextWake(), MomentOf(clock, *ports.stored));

    // 3599 seconds of work stay inside the hour: no reminder and no log entry; two more cross it
    // and the suspension ends by itself, clearing the stored value.
    run(3599, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "status 102", "close"));
    EXPECT_THAT(ports.logged, IsEmpty());
    EXPECT_TRUE(monitor->suspendedUntil().has_value());
    run(2, true);
    EXPECT_FALSE(monitor->suspendedUntil().has_value());
    EXPECT_FALSE(ports.stored.has_value());
    // A fresh cycle after the suspension.
    run(285, true);
    EXPECT_THAT(ports.reminders, ElementsAre("show 0", "status 102", "close", "show 0"));
}

TEST_F(AgentMonitorTest, AStoredSuspensionIsTakenUpOrClearedAtStart) {
    // A stored end half an hour after the clock's start is still ahead, so start() takes it up;
    // resume() then clears the store.
    ports.stored = clock.wallTime(0) + 0.5 / 24;
    start();
    EXPECT_EQ(monitor->suspendedUntil(), ports.stored);
    monitor->resume();
    EXPECT_FALSE(ports.stored.has_value());

    // A stored end a day before the clock's start has passed: start() drops it and clears the
    // store with exactly one save.
    ports.stored = clock.wallTime(0) - 1.0;
    ports.saves = 0;
    start();
    EXPECT_FALSE(monitor->suspendedUntil().has_value());
    EXPECT_FALSE(ports.stored.has_value());
    EXPECT_EQ(ports.saves, 1);
}

TEST_F(AgentMonitorTest, ForcedStatesActAsTheirMomentWould) {
    // Forcing a state acts as reaching it: Warning shows the exercise reminder, Complete logs the
    // break as ignored, and Soon is simply held.
    monitor->force(BreakKind::ExerciseBreak, CycleState::Warning);
    EXPECT_THAT(ports.reminders, ElementsAre("show 1"));
    monitor->force(BreakKind::ExerciseBreak, CycleState::Complete);
    EXPECT_THAT(kinds(ports.logged), ElementsAre("EB ignored"));
    monitor->force(BreakKind::MicroPause, CycleState::Soon);
    EXPECT_EQ(monitor->cycle(BreakKind::MicroPause).state(), CycleState::Soon);
    // During a suspension the forced Warning does not take hold: the micropause cycle is found at
    // Initial.
    monitor->suspendFor(10);
    monitor->force(BreakKind::MicroPause, CycleState::Warning);
    EXPECT_EQ(monitor->cycle(BreakKind::MicroPause).state(), CycleState::Initial);
}

TEST_F(AgentMonitorTest, TheLogMovesOnWhenTheMonthChanges) {
    // The clock is replaced two minutes before a month ends, and start() builds the monitor on it;
    // starting alone reports one month change.
    clock = testing::ManualClock(at(2024, 1, 31, 23, 58));
    ports.monthChanges = 0;
    start();
    EXPECT_EQ(ports.monthChanges, 1);
    // One minute of work stays in the old month; the next idle minute crosses midnight and reports
    // the second change.
    run(60, true);
    EXPECT_EQ(ports.monthChanges, 1);
    run(60, false);
    EXPECT_EQ(ports.monthChanges, 2);
    // The 10-second rest right after the work completes before midnight, so the natural micropause
    // is dated in the old month.
    ASSERT_THAT(kinds(ports.logged), ElementsAre("MP natural"));
    EXPECT_EQ(DecodeDate(ports.logged[0].When).month, 1);
}

}  // namespace
}  // namespace tw
