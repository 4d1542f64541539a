#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/core/activity_source.h"
#include "agent/x11/tray_menu.h"

// The agent's connection to the X display, kept behind this small interface so
// that the X headers' macros stay out of the rest of the program: the activity the
// display measures, the tray icon, and the events for both.
namespace tw {

class DisplaySession {
  public:
    // Nothing when no display can be opened ($DISPLAY unset or unreachable);
    // Problem then says why.
    static std::unique_ptr<DisplaySession> open(std::string* problem);
    ~DisplaySession();
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    // The display's name, as $DISPLAY gave it.
    std::string name() const;
    // Lost runs when the connection breaks (the server ended, or the session with
    // it); the process then ends with exit code 1, as it can do nothing without it.
    void onLost(std::function<void()> lost);

    // The display's activity: XInput2 raw events, else its idle time; none when it
    // offers neither. The session owns it and feeds it the events.
    ActivitySource* activity(const AgentClock& clock);
    // Puts the agent's icon in the tray (when the desktop has or gets one). Status
    // gives the lines of its tooltip.
    void showTray(std::function<void(TrayCommand)> run, std::function<std::vector<std::string>()> status);
    void setSuspended(bool suspended);
    // A message for the person, beside the tray icon.
    void tell(const std::string& message);
    // How long until the session has something to do by itself; nothing when never.
    std::optional<std::chrono::milliseconds> dueIn() const;

    // Readable when events arrive; events may also wait already read (pending).
    int fd() const;
    bool pending();
    // Handles every event that waits.
    void dispatch();
    // The activity's own connection: readable when input should wake the agent
    // (-1 while it is read once a second instead); ActivityDispatch reads it.
    int activityFd() const;
    void activityDispatch();

  private:
    struct State;
    explicit DisplaySession(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tw
