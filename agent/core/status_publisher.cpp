/*
 * Sends a ConsoleStatus to the console through ConsolePort. It remembers the last status sent, to
 * send only what changed, and the time of the last bar post, to pace the heartbeat.
 */
#include "agent/core/status_publisher.h"

#include "lib/break_monitor_protocol.h"

namespace tw {

void StatusPublisher::publish(const ConsoleStatus& status, AgentMillis now) {
    if (!console_.consoleListening()) {
        sent_.reset();
        return;
    }
    // Nothing was sent since a console joined, or since resendAll(), so every bar and text goes.
    const bool all = !sent_.has_value();
    // Example: lastSent_ 1000 and now 6000 differ by 5000, so both cycle bars go again even when
    // unchanged.
    const bool heartbeat = now - lastSent_ >= kHeartbeat;
    const auto bar = [&](platform::WParam code, int value, int ConsoleStatus::*field, bool beat) {
        // sent_ is dereferenced only when all is false, so it holds a value here.
        if (all || beat || (*sent_).*field != value) {
            console_.postStatus(code, value);
            // Any bar post, including a changed break bar, puts off the next heartbeat; texts do
            // not.
            lastSent_ = now;
        }
    };
    bar(kStatusMicroPauseBreak, status.microPauseBreak, &ConsoleStatus::microPauseBreak, false);
    bar(kStatusMicroPauseCycle, status.microPauseCycle, &ConsoleStatus::microPauseCycle, heartbeat);
    bar(kStatusExerciseBreakBreak, status.exerciseBreakBreak, &ConsoleStatus::exerciseBreakBreak, false);
    bar(kStatusExerciseBreakCycle, status.exerciseBreakCycle, &ConsoleStatus::exerciseBreakCycle, heartbeat);
    if (all || sent_->microPauseText != status.microPauseText)
        console_.sendText(kCopyDataMicroPauseText, status.microPauseText);
    if (all || sent_->exerciseBreakText != status.exerciseBreakText)
        console_.sendText(kCopyDataExerciseBreakText, status.exerciseBreakText);
    // A console that went away while we sent is forgotten: send all when one joins.
    if (console_.consoleListening()) {
        sent_ = status;
    } else {
        sent_.reset();
    }
}

std::optional<AgentMillis> StatusPublisher::heartbeatDue() const {
    if (!console_.consoleListening()) return std::nullopt;
    // Counted from the last bar post.
    return lastSent_ + kHeartbeat;
}

}  // namespace tw
