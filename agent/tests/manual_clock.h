#pragma once

#include "agent/core/agent_clock.h"

namespace tw::testing {

// A clock the test moves by hand, starting at a chosen local date and time.
class ManualClock : public AgentClock {
  public:
    explicit ManualClock(TDateTime start) : start_(start) {}
    AgentMillis now() const override { return now_; }
    TDateTime wallTime(AgentMillis at) const override {
        return start_ + static_cast<double>(at) / kMillisecondsPerDay;
    }
    std::chrono::milliseconds realDelay(AgentMillis span) const override {
        return std::chrono::milliseconds(span);
    }
    void advance(AgentMillis millis) { now_ += millis; }

  private:
    TDateTime start_;
    AgentMillis now_ = 0;
};

}  // namespace tw::testing
