#include "platform/bus_connections.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/bus_registry.h"

namespace tw::platform {
namespace {

// Enough for the windows one program talks to; a broadcast to many more only costs
// new connections.
constexpr std::size_t kMaxConnections = 64;

bool windowGone(int error) {
    return error == ENOENT || error == ECONNREFUSED || error == ENOTDIR || error == ECONNRESET ||
           error == EPIPE || error == ENOTCONN;
}

}  // namespace

sockaddr_un BusConnections::address(WindowHandle handle) const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = dirPath_ + "/" + socketFileName(handle);
    if (path.size() >= sizeof address.sun_path) {
        path = "/proc/self/fd/" + std::to_string(dirFd_) + "/" + socketFileName(handle);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

BusConnections::Connection BusConnections::connection(WindowHandle target, bool fresh, int* error) {
    if (!fresh) {
        std::lock_guard lock(mutex_);
        const auto known = connections_.find(target);
        if (known != connections_.end()) return known->second;
    }
    auto fd = std::make_shared<UniqueFd>(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd->valid()) {
        *error = errno;
        return nullptr;
    }
    const sockaddr_un to = address(target);
    if (connect(fd->get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        *error = errno;
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    if (connections_.size() >= kMaxConnections) connections_.clear();
    return connections_.insert_or_assign(target, std::move(fd)).first->second;
}

void BusConnections::forget(WindowHandle target) {
    std::lock_guard lock(mutex_);
    connections_.erase(target);
}

bool BusConnections::reachable(WindowHandle target, bool* gone) {
    int error = 0;
    // A kept connection outlives its peer: only a new one tells whether it is there.
    const bool connected = connection(target, true, &error) != nullptr;
    *gone = !connected && windowGone(error);
    return connected;
}

TransmitResult BusConnections::transmit(WindowHandle target, std::string_view datagram,
                                        Clock::time_point deadline, std::string* error) {
    auto fail = [&](TransmitResult result, int code) {
        if (error != nullptr) {
            *error = result == TransmitResult::noWindow ? "There is no window " + std::to_string(target)
                     : result == TransmitResult::full
                         ? "Window " + std::to_string(target) + " takes no messages"
                         : "Cannot reach window " + std::to_string(target) + ": " + std::strerror(code);
        }
        return result;
    };
    // A kept connection may lead to a socket its window has since replaced (bound
    // again after its folder was made anew): only a new one tells that it is gone.
    bool fresh = false;
    for (;;) {
        int code = 0;
        const Connection fd = connection(target, fresh, &code);
        if (fd == nullptr)
            return fail(windowGone(code) ? TransmitResult::noWindow : TransmitResult::failed, code);
        if (send(fd->get(), datagram.data(), datagram.size(), MSG_NOSIGNAL) >= 0)
            return TransmitResult::delivered;
        code = errno;
        if (code == EINTR) continue;
        if (code == EAGAIN) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return fail(TransmitResult::full, code);
            pollfd waitFor{fd->get(), POLLOUT, 0};
            // The kernel wakes a connected sender when its peer's queue has room; the
            // cap only guards against a missed wake-up.
            poll(&waitFor, 1, static_cast<int>(std::min<long long>(left, 50)));
            continue;
        }
        forget(target);
        if (windowGone(code) && !fresh) {
            fresh = true;
            continue;
        }
        return fail(windowGone(code) ? TransmitResult::noWindow : TransmitResult::failed, code);
    }
}

}  // namespace tw::platform
