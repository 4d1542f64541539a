#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "adminserver/connection_limits.h"
#include "platform/unique_fd.h"

// Where connections wait for their next request: one thread watches them all and
// hands a connection on only once the whole head of a request (its line and
// headers) has come, without taking it from the socket. A connection that is idle
// or trickles its request therefore holds no thread, and is closed at its
// deadline (ConnectionLimits).
namespace tw {

class RequestGate {
  public:
    using Clock = std::chrono::steady_clock;
    // Called on the gate's thread for a connection that is no longer watched: the
    // head waiting on it is HeadBytes long (or that much at least: a head longer
    // than the gate looks at), and Served requests were answered on it before.
    using Ready = std::function<void(int socket, std::size_t headBytes, std::size_t served)>;

    // The most of a request's head the gate looks at; longer heads go on as they
    // are, for httplib to refuse.
    static constexpr std::size_t kLookBytes = 16 * 1024;

    RequestGate(const ConnectionLimits& limits, Ready ready);
    // Stops watching: closes every connection still waiting, and those admitted later.
    void stop();
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    // Watches Socket (the gate owns it from now on) for its next request.
    void admit(int socket, std::size_t served);

  private:
    struct Waiting {
        Clock::time_point deadline;
        std::size_t served = 0;
        bool begun = false;  // some of the request has come
    };

    void run();
    void examine(int socket);
    void closeExpired(Clock::time_point now);
    void forget(int socket, bool close);

    const ConnectionLimits limits_;
    const Ready ready_;
    platform::UniqueFd epoll_;
    platform::UniqueFd wake_;  // eventfd: a nearer deadline, or the end

    std::mutex mutex_;
    std::map<int, Waiting> waiting_;
    std::set<std::pair<Clock::time_point, int>> deadlines_;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace tw
