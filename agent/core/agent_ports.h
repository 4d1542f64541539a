#pragma once

#include <cstdint>
#include <string>

#include "agent/core/break_settings.h"
#include "agent/core/coach_mode.h"
#include "breaklog/break_log.h"
#include "platform/message_bus.h"

// What the agent's monitor does to the world around it: the console that watches
// the cycles, the reminder pop-ups and the monthly break log. The program gives the
// real ones over the message bus and the data folder; tests give recorders.
namespace tw {

class ConsolePort {
  public:
    virtual ~ConsolePort() = default;
    // A console has asked for the agent's status and is still there.
    virtual bool consoleListening() const = 0;
    // MsgBreakStatus to the console main window.
    virtual void postStatus(platform::WParam code, platform::LParam value) = 0;
    // A message text (WM_COPYDATA 212 or 222) to the console main window.
    virtual void sendText(std::uint64_t tag, const std::string& text) = 0;
};

class ReminderPort {
  public:
    virtual ~ReminderPort() = default;
    // Starts the reminder pop-up for Kind, closing one still open; false when it
    // could not be started.
    virtual bool showReminder(BreakKind kind) = 0;
    // Starts the exercise coach in Mode with the reminder style; false when it could
    // not be started.
    virtual bool startCoach(CoachMode mode, const std::string& style) = 0;
    // MsgReminderStatus to the open pop-up (once it has made itself known).
    virtual void reminderStatus(platform::WParam code, platform::LParam value) = 0;
    // Closes the open pop-up, if any.
    virtual void closeReminder() = 0;
    // The pop-up started last is still open.
    virtual bool reminderOpen() const = 0;
};

class BreakLogPort {
  public:
    virtual ~BreakLogPort() = default;
    virtual void logBreak(const BreakEvent& event) = 0;
    // The month has changed: the current month's log moves to its month's name.
    virtual void monthChanged() = 0;
};

// Where a suspension of the reminders is kept between runs and shown to the console.
class SuspendStore {
  public:
    virtual ~SuspendStore() = default;
    // The end of a suspension stored earlier; nothing when there is none.
    virtual std::optional<TDateTime> load() const = 0;
    // Stores a suspension until Until, or its end (nothing). False when it could
    // not be written.
    virtual bool save(std::optional<TDateTime> until) = 0;
};

}  // namespace tw
