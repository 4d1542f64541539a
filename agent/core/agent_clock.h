#pragma once

#include <chrono>
#include <cstdint>

#include "lib/date_time.h"

// The agent's time: milliseconds from its start on a steady clock, and the local
// date and time of such a moment. A simulated clock runs faster than real time and
// may start on any date, so that a day of breaks can be watched in seconds.
namespace tw {

using AgentMillis = int64_t;

class AgentClock {
  public:
    virtual ~AgentClock() = default;
    // Milliseconds since the clock started; never goes back.
    virtual AgentMillis now() const = 0;
    // The local date and time at a moment of this clock.
    virtual TDateTime wallTime(AgentMillis at) const = 0;
    // How long to wait in real time for Span of this clock's time to pass.
    virtual std::chrono::milliseconds realDelay(AgentMillis span) const = 0;
    // How much of this clock's time passes in a real Duration.
    virtual AgentMillis span(std::chrono::milliseconds duration) const { return duration.count(); }
};

class RealClock : public AgentClock {
  public:
    RealClock();
    AgentMillis now() const override;
    // Follows the system's date and time, also when it is changed.
    TDateTime wallTime(AgentMillis at) const override;
    std::chrono::milliseconds realDelay(AgentMillis span) const override;

  private:
    AgentMillis start_;
};

class SimulatedClock : public AgentClock {
  public:
    // Factor: simulated seconds per real second (1 or more). Start: the local date
    // and time the simulation begins at.
    SimulatedClock(double factor, TDateTime start);
    AgentMillis now() const override;
    TDateTime wallTime(AgentMillis at) const override;
    std::chrono::milliseconds realDelay(AgentMillis span) const override;
    AgentMillis span(std::chrono::milliseconds duration) const override;

  private:
    double factor_;
    TDateTime startWall_;
    AgentMillis start_;
};

// The moment of Clock at which the local date and time reach Wall (now when it
// has passed already).
AgentMillis MomentOf(const AgentClock& clock, TDateTime wall);

}  // namespace tw
