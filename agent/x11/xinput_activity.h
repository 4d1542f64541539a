#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "agent/core/activity_source.h"

// Keyboard and mouse input of the whole display, from XInput2 raw events: key
// presses, button clicks, wheel turns (buttons 4 to 7) and pointer motion, each
// listened to only while its kind counts. Raw events reach the agent whichever
// window has the focus or a grab. After the first counted event of a second the
// agent stops listening until that second has been counted, so a busy mouse does
// not keep it awake.
namespace tw {

class XInputActivity : public RecordedActivity {
  public:
    // Nothing when the display has no XInput 2.2.
    static std::unique_ptr<XInputActivity> create(Display* display, const AgentClock& clock);
    ~XInputActivity() override;

    std::string_view name() const override { return "XInput2 raw events"; }
    void setKinds(const ActivityKinds& kinds) override;
    void rearm() override;
    // Takes the event when it is one of this source's; true when it was.
    bool handleEvent(XEvent& event);

  private:
    XInputActivity(Display* display, const AgentClock& clock, int opcode)
        : display_(display), clock_(clock), opcode_(opcode) {}
    void listen(bool on);
    bool counts(int type, int detail) const;

    Display* display_;
    const AgentClock& clock_;
    int opcode_;
    bool muted_ = false;
};

}  // namespace tw
