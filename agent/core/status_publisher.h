#pragma once

#include <optional>
#include <string>

#include "agent/core/agent_clock.h"
#include "agent/core/agent_ports.h"

// Keeps the console's monitor page up to date: each bar and text is sent when it
// changes, everything again when a console joins, and the cycle bars at least
// every few seconds so that the page's watchdog knows the agent is there.
namespace tw {

struct ConsoleStatus {
    int microPauseBreak = 0;  // 0..99
    int microPauseCycle = 0;
    int exerciseBreakBreak = 0;
    int exerciseBreakCycle = 0;
    std::string microPauseText;
    std::string exerciseBreakText;

    bool operator==(const ConsoleStatus&) const = default;
};

class StatusPublisher {
  public:
    // The page's watchdog fires after ten seconds of silence.
    static constexpr AgentMillis kHeartbeat = 5000;

    explicit StatusPublisher(ConsolePort& console) : console_(console) {}

    void publish(const ConsoleStatus& status, AgentMillis now);
    // The next publish sends everything.
    void resendAll() { sent_.reset(); }
    // When the next heartbeat is due; nothing while no console listens.
    std::optional<AgentMillis> heartbeatDue() const;

  private:
    ConsolePort& console_;
    std::optional<ConsoleStatus> sent_;
    AgentMillis lastSent_ = 0;
};

}  // namespace tw
