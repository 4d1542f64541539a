/*
 * Drives the micropause and exercise-break BreakCycle objects one whole second at a time from the
 * activity source, and turns the events they report into reminders, coach starts, break log
 * entries and closed pop-ups through the ports. start must run first to take up a stored
 * suspension and the current month. Each advance then steps the seconds since lastTick_, running
 * the exercise break before the micropause within each second, and publishes the status. nextWake
 * tells the caller when the next advance has work. A suspension stops the stepping and restarts
 * both cycles when it begins and when it ends.
 */
#include "agent/core/agent_monitor.h"

#include <algorithm>

#include "agent/core/coach_mode.h"
#include "agent/core/status_texts.h"
#include "lib/break_monitor_protocol.h"
#include "lib/dates.h"
#include "lib/logger.h"

namespace tw {
namespace {

// The order matters: step runs the exercise break first, so a micropause can be held in the very
// second the exercise break turns to warning.
constexpr BreakKind kKinds[] = {BreakKind::ExerciseBreak, BreakKind::MicroPause};

// One number per calendar month: year Y month M gives Y*12+M, so a December and the January after
// it differ by one, like any two neighbouring months.
int monthKey(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return parts.year * 12 + parts.month;
}

const char* kindName(BreakKind kind) {
    return kind == BreakKind::MicroPause ? "micropause" : "exercise break";
}

}  // namespace

AgentMonitor::AgentMonitor(const AgentClock& clock, ActivitySource& source, MonitorPorts ports,
                           const BreakSettings& settings)
    : clock_(clock),
      source_(source),
      ports_(ports),
      settings_(settings),
      publisher_(ports.console),
      cycles_{BreakCycle(settings.microPause.timings), BreakCycle(settings.exerciseBreak.timings)} {
    // The source learns which input counts before it is asked about any second.
    source_.setKinds(settings_.activity);
    lastTick_ = tickOf(clock_.now());
}

void AgentMonitor::start() {
    const AgentMillis now = clock_.now();
    const TDateTime wall = clock_.wallTime(now);
    month_ = monthKey(wall);
    ports_.log.monthChanged();
    // A suspension that ended while no agent ran is cleared from the store instead of taken up.
    if (const auto until = ports_.suspension.load()) {
        if (*until > wall) {
            suspendedUntil_ = until;
            TLogger::Trace("[AGENT] " + SuspendedText(*until));
        } else {
            ports_.suspension.save(std::nullopt);
        }
    }
    // Counting begins at the current whole second, so time between construction and start is never
    // stepped.
    lastTick_ = tickOf(now);
    publish(now);
}

bool AgentMonitor::settled() const {
    for (const BreakKind kind : kKinds) {
        if (enabled(kind) && !cycles_[index(kind)].settled()) return false;
    }
    return true;
}

void AgentMonitor::advance() {
    const AgentMillis now = clock_.now();
    checkCalendar(now);
    if (suspendedUntil_) {
        // While suspended no second is stepped; lastTick_ follows the clock so that nothing of the
        // suspended time is stepped later.
        lastTick_ = tickOf(now);
    } else {
        // While the user stays away nothing changes: skip the quiet seconds at once.
        if (settled() && !source_.activeBetween(lastTick_, tickOf(now))) lastTick_ = tickOf(now);
        // Steps only seconds that have fully passed: with lastTick_ 5000 and now 7400, the seconds
        // at 5000 and 6000 are stepped and lastTick_ ends at 7000.
        while (lastTick_ + 1000 <= now) {
            // During an enforced break the coach has the screen: whatever the input, it is rest.
            const bool active = source_.activeBetween(lastTick_, lastTick_ + 1000) && !enforcedBreak_;
            // lastTick_ moves before step, so a break logged in this step is dated at the end of
            // its second.
            lastTick_ += 1000;
            step(active);
        }
    }
    publish(now);
}

void AgentMonitor::step(bool active) {
    for (const BreakKind kind : kKinds) {
        if (!enabled(kind)) continue;
        BreakCycle& cycle = cycles_[index(kind)];
        // One reminder at a time: a micropause waits while an exercise break is due
        // (the exercise break steps first, so this holds in the second it falls due).
        cycle.setHeld(kind == BreakKind::MicroPause &&
                      cycles_[index(BreakKind::ExerciseBreak)].state() == CycleState::Warning);
        handle(kind, cycle.step(active));
        // An ignored reminder waits for a rest, whether or not the new cycle has
        // seen work yet (a rest that begins as the cycle ends is no natural break).
        if (closeOnRest_ == kind && cycle.restSeconds() >= cycle.timings().rest) finishRested(kind);
    }
    // The bar follows the rest for as long as the pop-up is open, an ignored one
    // waiting for the rest included.
    if (popup_) {
        // The rest is sent only when it changed, so the pop-up gets at most one status per second.
        const int rested = cycles_[index(*popup_)].restSeconds();
        if (rested != popupRested_) {
            ports_.reminders.reminderStatus(kReminderInactivity, rested);
            popupRested_ = rested;
        }
    }
}

void AgentMonitor::handle(BreakKind kind, CycleEvent event) {
    switch (event) {
        case CycleEvent::Nothing:
        case CycleEvent::Soon:
            return;
        case CycleEvent::Warning:
            remind(kind);
            return;
        case CycleEvent::NaturalBreak:
            // Enough rest came without a reminder, so the break is logged as natural and as not
            // displayed.
            logBreak(kind, false, false, true);
            return;
        case CycleEvent::BreakTaken:
            // Whether a reminder was shown comes from the warning that began this break, stored by
            // remind.
            logBreak(kind, displayed_[index(kind)], false, false);
            finishRested(kind);
            return;
        case CycleEvent::BreakIgnored:
            logBreak(kind, displayed_[index(kind)], true, false);
            // With closeOnCycleEnd the reminder closes at once; otherwise an open pop-up of this
            // kind stays until step sees a full rest and calls finishRested.
            if (settings_.cycle(kind).closeOnCycleEnd) {
                finishReminder(kind);
            } else if (popup_ == kind) {
                closeOnRest_ = kind;
            }
            return;
    }
}

void AgentMonitor::remind(BreakKind kind) {
    if (kind == BreakKind::ExerciseBreak) {
        // The exercise break covers a micropause that is due as well.
        BreakCycle& micro = cycles_[index(BreakKind::MicroPause)];
        if (micro.state() == CycleState::Warning) {
            micro.restart();
            if (popup_ == BreakKind::MicroPause) closeReminder();
        }
    }
    bool shown = false;
    const std::optional<CoachMode> coach =
        kind == BreakKind::ExerciseBreak ? ExerciseBreakCoach(settings_) : std::nullopt;
    // A coach that starts replaces any open pop-up; only an enforced coach makes the following
    // seconds count as rest, until finishReminder or a suspension clears the flag.
    if (coach) {
        if (popup_) closeReminder();
        shown = ports_.reminders.startCoach(*coach, settings_.exerciseStyle);
        enforcedBreak_ = shown && *coach == CoachMode::Enforced;
    }
    // A plain reminder is tried only when no coach was shown and the settings ask for reminders of
    // this kind.
    if (!shown && settings_.cycle(kind).remind()) {
        // An ignored pop-up of this kind that is still open is reused, so no second pop-up is
        // shown.
        shown = keepsIgnoredReminder(kind) || ports_.reminders.showReminder(kind);
        if (shown) {
            popup_ = kind;
            // -1 matches no rest count, so the next step sends the bar's value even when it is 0.
            popupRested_ = -1;
            closeOnRest_.reset();
        }
    }
    // Kept per kind for the BreakTaken or BreakIgnored log entry that ends this cycle.
    displayed_[index(kind)] = shown;
    TLogger::Trace(std::string("[AGENT] ") +
                   (kind == BreakKind::MicroPause ? "Micropause" : "Exercise break") + " due" +
                   (shown ? "" : ", no reminder shown"));
}

// An ignored reminder still open, waiting for the rest, serves the next cycle as
// well: closing it only to start another would make it flicker and change its quote.
bool AgentMonitor::keepsIgnoredReminder(BreakKind kind) const {
    return closeOnRest_ == kind && popup_ == kind && ports_.reminders.reminderOpen();
}

// The pop-up's bar is full before it closes: the whole rest was taken.
void AgentMonitor::finishRested(BreakKind kind) {
    if (popup_ == kind)
        ports_.reminders.reminderStatus(kReminderInactivity, cycles_[index(kind)].timings().rest);
    finishReminder(kind);
}

void AgentMonitor::finishReminder(BreakKind kind) {
    // Any end of an exercise break frees the screen from an enforced coach, whether or not a
    // pop-up is open.
    if (kind == BreakKind::ExerciseBreak) enforcedBreak_ = false;
    if (popup_ == kind) closeReminder();
}

void AgentMonitor::closeReminder() {
    ports_.reminders.closeReminder();
    popup_.reset();
    closeOnRest_.reset();
    popupRested_ = -1;
}

void AgentMonitor::logBreak(BreakKind kind, bool displayed, bool ignored, bool natural) {
    BreakEvent event;
    event.When = clock_.wallTime(lastTick_);
    event.MicroPause = kind == BreakKind::MicroPause;
    event.Displayed = displayed;
    event.Ignored = ignored;
    event.NaturalBreak = natural;
    ports_.log.logBreak(event);
    TLogger::Trace(std::string("[AGENT] ") +
                   (natural   ? "Natural "
                    : ignored ? "Ignored "
                              : "Taken ") +
                   kindName(kind));
}

AgentMillis AgentMonitor::nextWake() const {
    // Each second needs stepping while a cycle is unsettled, the source must be polled, or noted
    // input waits unstepped; otherwise the wake is the earliest of the later moments below.
    if (!suspendedUntil_ && (!settled() || source_.needsPolling() || source_.inputWaiting(lastTick_)))
        return lastTick_ + 1000;
    AgentMillis wake = kNever;
    if (suspendedUntil_) {
        wake = MomentOf(clock_, *suspendedUntil_);
    } else if (const auto active = source_.nextActive(lastTick_)) {
        // One second after the tick in which scripted input begins, so the second holding it has
        // fully passed when advance runs.
        wake = tickOf(*active) + 1000;
    }
    const TDateTime today = clock_.wallTime(clock_.now());
    // Also wakes one day after EndOfMonth of today, so checkCalendar sees the month change even
    // for an idle user.
    wake = std::min(wake, MomentOf(clock_, *AddDays(1, EndOfMonth(today))));
    if (const auto heartbeat = publisher_.heartbeatDue()) wake = std::min(wake, *heartbeat);
    return wake;
}

void AgentMonitor::checkCalendar(AgentMillis now) {
    const TDateTime wall = clock_.wallTime(now);
    const int month = monthKey(wall);
    if (month != month_) {
        month_ = month;
        ports_.log.monthChanged();
    }
    // A suspension ends here once its wall time is reached, before advance steps any second.
    if (suspendedUntil_ && wall >= *suspendedUntil_) resume();
}

void AgentMonitor::applySettings(const BreakSettings& settings) {
    // The old settings are kept to tell which kinds were switched on or off.
    const BreakSettings old = settings_;
    settings_ = settings;
    source_.setKinds(settings_.activity);
    for (const BreakKind kind : kKinds) {
        BreakCycle& cycle = cycles_[index(kind)];
        // Every cycle gets the new timings, but only a kind that was switched is restarted.
        cycle.setTimings(settings_.cycle(kind).timings);
        if (old.cycle(kind).enabled == settings_.cycle(kind).enabled) continue;
        // Switched on or off: either way the kind starts afresh when it runs.
        finishReminder(kind);
        cycle.restart();
    }
}

void AgentMonitor::force(BreakKind kind, CycleState state) {
    if (suspendedUntil_ || !enabled(kind)) return;
    handle(kind, cycles_[index(kind)].force(state));
    publish(clock_.now());
}

bool AgentMonitor::suspendFor(int minutes) {
    // Accepted range: 1 up to kMaxSuspendMinutes, which is 10080 minutes.
    if (minutes < 1 || minutes > kMaxSuspendMinutes) return false;
    // Minutes become a fraction of a day: 90 minutes adds 90 / 1440 = 0.0625.
    const TDateTime until = clock_.wallTime(clock_.now()) + minutes / (24.0 * 60.0);
    // A store that fails is only traced; the suspension still holds for as long as this agent
    // runs.
    if (!ports_.suspension.save(until)) TLogger::Trace("[AGENT] The suspension could not be stored");
    suspendedUntil_ = until;
    enterSuspension();
    return true;
}

void AgentMonitor::enterSuspension() {
    // An open pop-up is told the monitor stopped before it is closed.
    if (popup_) ports_.reminders.reminderStatus(kReminderMonitorStopped, 0);
    closeReminder();
    enforcedBreak_ = false;
    for (BreakCycle& cycle : cycles_)
        cycle.restart();
    TLogger::Trace("[AGENT] " + SuspendedText(*suspendedUntil_));
    publish(clock_.now());
}

void AgentMonitor::resume() {
    if (!suspendedUntil_) return;
    suspendedUntil_.reset();
    ports_.suspension.save(std::nullopt);
    for (BreakCycle& cycle : cycles_)
        cycle.restart();
    // lastTick_ jumps to now, so the suspended time is never stepped as work or rest.
    lastTick_ = tickOf(clock_.now());
    TLogger::Trace("[AGENT] Reminders resumed");
    publish(clock_.now());
}

void AgentMonitor::publish(AgentMillis now) {
    ConsoleStatus status;
    if (suspendedUntil_) {
        // While suspended, both lines show the suspension text and no progress is set.
        status.microPauseText = status.exerciseBreakText = SuspendedText(*suspendedUntil_);
    } else {
        const BreakCycle& micro = cycles_[index(BreakKind::MicroPause)];
        const BreakCycle& exercise = cycles_[index(BreakKind::ExerciseBreak)];
        // A disabled kind keeps its progress fields at their defaults, but its text still comes
        // from CycleText with enabled set to false.
        if (enabled(BreakKind::MicroPause)) {
            status.microPauseBreak = micro.breakProgress();
            status.microPauseCycle = micro.cycleProgress();
        }
        if (enabled(BreakKind::ExerciseBreak)) {
            status.exerciseBreakBreak = exercise.breakProgress();
            status.exerciseBreakCycle = exercise.cycleProgress();
        }
        status.microPauseText = CycleText(BreakKind::MicroPause, micro, enabled(BreakKind::MicroPause));
        status.exerciseBreakText =
            CycleText(BreakKind::ExerciseBreak, exercise, enabled(BreakKind::ExerciseBreak));
    }
    publisher_.publish(status, now);
}

}  // namespace tw
