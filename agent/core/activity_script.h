#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/core/activity_source.h"

// Scripted activity for the simulation mode: a list of parts such as
//   active:5m,idle:20s,active:1h30m,idle
// each "active" or "idle" with a length in hours (h), minutes (m) and seconds (s).
// A last part without a length lasts for ever; a script whose parts all have a
// length starts over when it ends.
namespace tw {

struct ActivityPart {
    bool active = false;
    std::optional<AgentMillis> length;  // nothing: for ever
};

// Nothing, with the reason in Error, for a script that does not read.
std::optional<std::vector<ActivityPart>> ParseActivityScript(std::string_view script,
                                                             std::string* error = nullptr);

class ScriptedActivity : public ActivitySource {
  public:
    explicit ScriptedActivity(std::vector<ActivityPart> parts);
    std::string_view name() const override { return "simulated input"; }
    void setKinds(const ActivityKinds& kinds) override { counted_ = kinds.any(); }
    bool activeBetween(AgentMillis from, AgentMillis to) override;
    std::optional<AgentMillis> nextActive(AgentMillis after) const override;

  private:
    struct Span {
        bool active;
        AgentMillis start;
        AgentMillis end;  // -1: for ever
    };
    // The part going on at a moment of the script's first round.
    const Span& spanAt(AgentMillis moment) const;
    AgentMillis roundStart(AgentMillis moment) const;

    std::vector<Span> spans_;
    AgentMillis round_ = -1;  // length of one round; -1 when the script ends in a part for ever
    bool counted_ = true;
};

}  // namespace tw
