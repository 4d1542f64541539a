#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/message_bus.h"
#include "platform/unique_fd.h"

// The sending side of the bus: one connected datagram socket per window written to,
// kept for the next message. A full receiving queue is waited out (the receiver's
// reader thread empties it within microseconds) up to a deadline, never dropped.
namespace tw::platform {

enum class TransmitResult {
    delivered,
    noWindow,  // nothing listens at that handle (never did, or its process ended)
    full,      // the receiver took nothing before the deadline
    failed,
};

class BusConnections {
  public:
    using Clock = std::chrono::steady_clock;

    BusConnections(int dirFd, std::string dirPath) : dirFd_(dirFd), dirPath_(std::move(dirPath)) {}

    // The socket address of a handle: its path in the bus folder, or the same file
    // reached through /proc when that path is too long for an address.
    sockaddr_un address(WindowHandle handle) const;

    TransmitResult transmit(WindowHandle target, std::string_view datagram, Clock::time_point deadline,
                            std::string* error);
    // Whether a socket is bound at the handle; Gone is set only when it surely is not.
    bool reachable(WindowHandle target, bool* gone);

  private:
    using Connection = std::shared_ptr<UniqueFd>;
    Connection connection(WindowHandle target, bool fresh, int* error);
    void forget(WindowHandle target);

    int dirFd_;
    std::string dirPath_;
    std::mutex mutex_;
    std::unordered_map<WindowHandle, Connection> connections_;
};

}  // namespace tw::platform
