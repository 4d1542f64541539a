#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "agent/core/activity_source.h"

// Where XInput2 is missing: the display's idle time (the XScreenSaver extension),
// asked every second. It cannot tell input kinds apart, so any input counts while
// at least one kind counts.
namespace tw {

class IdleTimeActivity : public ActivitySource {
  public:
    // Nothing when the display has no XScreenSaver extension.
    static std::unique_ptr<IdleTimeActivity> create(Display* display, const AgentClock& clock);

    std::string_view name() const override { return "XScreenSaver idle time"; }
    void setKinds(const ActivityKinds& kinds) override { counted_ = kinds.any(); }
    bool activeBetween(AgentMillis from, AgentMillis to) override;
    bool needsPolling() const override { return true; }

  private:
    IdleTimeActivity(Display* display, const AgentClock& clock) : display_(display), clock_(clock) {}
    // The moment of the last input, asked of the display at most every 200 ms.
    AgentMillis lastInput();

    Display* display_;
    const AgentClock& clock_;
    bool counted_ = true;
    AgentMillis askedAt_ = -1;
    AgentMillis lastInput_ = -1;
};

}  // namespace tw
