#pragma once

#include <array>
#include <limits>
#include <optional>

#include "agent/core/activity_source.h"
#include "agent/core/agent_clock.h"
#include "agent/core/agent_ports.h"
#include "agent/core/break_cycle.h"
#include "agent/core/break_settings.h"
#include "agent/core/status_publisher.h"

// The heart of the agent: runs the micro-pause and exercise-break cycles from the
// activity it is given, reminds when a break is due, records every break in the
// monthly log, keeps the console informed and honours a suspension of reminders.
//
// It works in whole seconds of its clock and only when asked (advance): between
// two calls nothing runs, and nextWake says when the next call has work, so an
// idle user costs nothing but the occasional heartbeat to a listening console.
namespace tw {

struct MonitorPorts {
    ConsolePort& console;
    ReminderPort& reminders;
    BreakLogPort& log;
    SuspendStore& suspension;
};

class AgentMonitor {
  public:
    static constexpr AgentMillis kNever = std::numeric_limits<AgentMillis>::max();
    // A suspension lasts a week at most.
    static constexpr int kMaxSuspendMinutes = 7 * 24 * 60;

    AgentMonitor(const AgentClock& clock, ActivitySource& source, MonitorPorts ports,
                 const BreakSettings& settings);

    // Takes up a stored suspension (or clears one that has ended) and moves a log
    // left from an earlier month.
    void start();
    // Counts the seconds that have passed, acts on what they bring and updates the
    // console.
    void advance();
    // The moment of the clock at which advance has work again (kNever: only input
    // or a message can bring any).
    AgentMillis nextWake() const;

    void applySettings(const BreakSettings& settings);
    const BreakSettings& settings() const { return settings_; }

    // The debug page's forced state; ignored while reminders are suspended.
    void force(BreakKind kind, CycleState state);

    // False for a length outside 1 minute to a week.
    bool suspendFor(int minutes);
    void resume();
    std::optional<TDateTime> suspendedUntil() const { return suspendedUntil_; }

    // A console has just asked for the status: it gets all of it.
    void consoleJoined() { publisher_.resendAll(); }

    const BreakCycle& cycle(BreakKind kind) const { return cycles_[index(kind)]; }

  private:
    static std::size_t index(BreakKind kind) { return static_cast<std::size_t>(kind); }
    bool enabled(BreakKind kind) const { return settings_.cycle(kind).enabled; }
    bool settled() const;
    AgentMillis tickOf(AgentMillis moment) const { return moment - moment % 1000; }
    void step(bool active);
    void handle(BreakKind kind, CycleEvent event);
    void remind(BreakKind kind);
    bool keepsIgnoredReminder(BreakKind kind) const;
    void finishRested(BreakKind kind);
    void finishReminder(BreakKind kind);
    void closeReminder();
    void logBreak(BreakKind kind, bool displayed, bool ignored, bool natural);
    void enterSuspension();
    void checkCalendar(AgentMillis now);
    void publish(AgentMillis now);

    const AgentClock& clock_;
    ActivitySource& source_;
    MonitorPorts ports_;
    BreakSettings settings_;
    StatusPublisher publisher_;
    std::array<BreakCycle, 2> cycles_;
    std::array<bool, 2> displayed_{};       // the reminder of this cycle's warning was shown
    std::optional<BreakKind> popup_;        // the kind of the reminder pop-up open
    std::optional<BreakKind> closeOnRest_;  // an ignored reminder left open until the next rest
    bool enforcedBreak_ = false;            // the coach holds the screen: every second is rest
    int popupRested_ = -1;                  // the seconds of rest the pop-up was sent last
    std::optional<TDateTime> suspendedUntil_;
    AgentMillis lastTick_ = 0;
    int month_ = 0;  // year * 12 + month of the last calendar check
};

}  // namespace tw
