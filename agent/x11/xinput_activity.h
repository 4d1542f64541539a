#pragma once

#include <memory>

#include "agent/core/activity_source.h"

struct xcb_connection_t;

// Keyboard and mouse input of the whole display, from XInput2 raw events: key
// presses, button clicks, wheel turns (buttons 4 to 7) and pointer motion, each
// listened to only while its kind counts. Raw events reach the agent whichever
// window has the focus or a grab.
//
// It only needs to know which seconds had input, so the first input after a quiet
// spell wakes the agent and starts the counting; from then on the events wait on
// the connection, unread, and are read once a second when the second is counted,
// until a second without any ends the counting. Constant typing thus costs one
// wake-up a second, not one a keystroke. It has an XCB connection of its own, so
// that the tray's events are never held back with them and each waiting event
// costs no more than a copy.
namespace tw {

class XInputActivity : public RecordedActivity {
  public:
    // Nothing when the display (Name, or $DISPLAY when null) cannot be reached or
    // has no XInput 2.2.
    static std::unique_ptr<XInputActivity> create(const char* displayName, const AgentClock& clock);
    ~XInputActivity() override;

    std::string_view name() const override { return "XInput2 raw events"; }
    void setKinds(const ActivityKinds& kinds) override;
    bool activeBetween(AgentMillis from, AgentMillis to) override;
    bool needsPolling() const override { return counting_; }

    // The connection's descriptor while the source waits for input to wake the
    // agent; -1 while it counts seconds.
    int waitFd() const;
    // Reads what has come; the first counted input starts the counting.
    void dispatch();

  private:
    XInputActivity(xcb_connection_t* connection, std::uint32_t root, std::uint8_t opcode,
                   const AgentClock& clock)
        : connection_(connection), root_(root), opcode_(opcode), clock_(clock) {}
    void listen(bool on);
    bool counts(int type, std::uint32_t detail) const;
    // Reads every event waiting; true when one of them is counted input.
    bool readAll();

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint8_t opcode_;
    const AgentClock& clock_;
    bool counting_ = false;
};

}  // namespace tw
