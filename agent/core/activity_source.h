#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "agent/core/agent_clock.h"
#include "agent/core/break_settings.h"

// Where the agent learns that the user is at work: keyboard and mouse input as
// seen by the display, a script in simulation, or nothing at all.
namespace tw {

class ActivitySource {
  public:
    virtual ~ActivitySource() = default;
    virtual std::string_view name() const = 0;
    // Which input counts; a source that cannot tell kinds apart counts any input
    // while at least one kind counts.
    virtual void setKinds(const ActivityKinds& kinds) = 0;
    // True when counted input came at or after From and before To. Asked with
    // intervals that never go back in time.
    virtual bool activeBetween(AgentMillis from, AgentMillis to) = 0;
    // A source that sees input only when asked needs asking every second.
    virtual bool needsPolling() const { return false; }
    // When the source turns active by itself after a moment (a script); nothing
    // when that is not known in advance.
    virtual std::optional<AgentMillis> nextActive(AgentMillis after) const {
        static_cast<void>(after);
        return std::nullopt;
    }
    // Input noted at or after Since that no second has counted yet.
    virtual bool inputWaiting(AgentMillis since) const {
        static_cast<void>(since);
        return false;
    }
};

// Input noted as it arrives (a display's events, or a test).
class RecordedActivity : public ActivitySource {
  public:
    std::string_view name() const override { return "recorded input"; }
    void setKinds(const ActivityKinds& kinds) override { kinds_ = kinds; }
    bool activeBetween(AgentMillis from, AgentMillis to) override;
    bool inputWaiting(AgentMillis since) const override {
        return !seconds_.empty() && seconds_.back() >= since - since % 1000;
    }
    // Counted input at a moment (input of kinds that do not count is not noted).
    void note(AgentMillis at);
    const ActivityKinds& kinds() const { return kinds_; }

  private:
    ActivityKinds kinds_;
    std::vector<AgentMillis> seconds_;  // the whole seconds with input, not yet asked about
};

// Where nothing can be measured (no display): every second counts as active, so
// reminders come by the clock alone and no pause is ever seen.
class AlwaysActive : public ActivitySource {
  public:
    std::string_view name() const override { return "no display: every second counts as active"; }
    void setKinds(const ActivityKinds& kinds) override { counted_ = kinds.any(); }
    bool activeBetween(AgentMillis, AgentMillis) override { return counted_; }

  private:
    bool counted_ = true;
};

}  // namespace tw
