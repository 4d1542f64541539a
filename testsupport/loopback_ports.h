#pragma once

namespace tw::testing {

// A port on 127.0.0.1 that nothing listens on: bound for a moment, then let go.
int ClosedLoopbackPort();

// A port on 127.0.0.1 that takes connections and never answers, for as long as the
// object lives: a server that has stalled.
class SilentLoopbackPort {
  public:
    SilentLoopbackPort();
    ~SilentLoopbackPort();
    SilentLoopbackPort(const SilentLoopbackPort&) = delete;
    SilentLoopbackPort& operator=(const SilentLoopbackPort&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace tw::testing
