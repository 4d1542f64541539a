#pragma once

#include <string>

// The X server's own screen saver, kept apart from Qt's headers, which the X
// headers' macros would upset.
struct _XDisplay;

namespace tw {

// Holds the X server's screen saver and its display power saving off for as long as
// it lives. It speaks on a connection of its own, so the server lets go by itself
// should the process die.
class XScreenSaverSuspension {
  public:
    XScreenSaverSuspension();
    ~XScreenSaverSuspension();
    XScreenSaverSuspension(const XScreenSaverSuspension&) = delete;
    XScreenSaverSuspension& operator=(const XScreenSaverSuspension&) = delete;

    bool holds() const { return display_ != nullptr; }
    // Why it does not hold: no display, or a server without the extension.
    const std::string& problem() const { return problem_; }

  private:
    _XDisplay* display_ = nullptr;
    std::string problem_;
};

}  // namespace tw
