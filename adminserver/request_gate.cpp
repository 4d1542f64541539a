/*
 * Keeps admitted connections on one epoll thread until the whole head of their next request has
 * arrived, then passes them to Ready with nothing read from the socket. Admit records each
 * deadline in waiting_ and deadlines_ under mutex_. Run waits until the nearest deadline, peeks at
 * sockets through examine and closes the expired ones. An eventfd wakes run for a nearer deadline
 * or for stop, which joins the thread before closing what still waits.
 */
#include "adminserver/request_gate.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace tw {
namespace {

// Tags the eventfd's epoll entry; sockets are tagged with their non-negative descriptor, which can
// never equal this.
constexpr std::uint64_t kWakeTag = UINT64_MAX;

void wake(int eventFd) {
    const std::uint64_t one = 1;
    while (::write(eventFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// The length of the head at the start of Bytes: up to its empty line; 0 while it
// has not all come.
std::size_t headLength(std::string_view bytes) {
    const std::size_t crlf = bytes.find("\r\n\r\n");
    const std::size_t lf = bytes.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) return 0;
    // The earlier of the two endings wins: in "A\n\nB\r\n\r\n" the bare "\n\n" is at 1 and the
    // CRLF pair at 4, so the head is 3 bytes long.
    if (lf == std::string_view::npos || (crlf != std::string_view::npos && crlf < lf)) return crlf + 4;
    return lf + 2;
}

}  // namespace

RequestGate::RequestGate(const ConnectionLimits& limits, Ready ready)
    : limits_(limits),
      ready_(std::move(ready)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeTag;
    // The wake descriptor is level-triggered, so run must drain it or epoll_wait would keep
    // returning at once.
    epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, wake_.get(), &event);
    thread_ = std::thread([this] { run(); });
}

void RequestGate::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake(wake_.get());
    // After the join, examine and Ready can no longer run, so the remaining sockets can be closed
    // without racing them.
    thread_.join();
    std::lock_guard lock(mutex_);
    while (!waiting_.empty())
        forget(waiting_.begin()->first, true);
}

RequestGate::~RequestGate() {
    stop();
}

void RequestGate::admit(int socket, std::size_t served) {
    const Clock::time_point now = Clock::now();
    Waiting waiting;
    waiting.served = served;
    // A new connection brings its first request within the deadline; a kept one
    // must begin its next within the idle time.
    waiting.begun = served == 0;
    waiting.deadline = now + (served == 0 ? limits_.requestDeadline : limits_.keepAliveIdle);
    {
        std::lock_guard lock(mutex_);
        // The gate owns the socket, but no thread watches it any more, so it is closed at once.
        if (stopping_) {
            ::close(socket);
            return;
        }
        // The entry exists before the epoll registration, so an event on the socket finds it in
        // waiting_.
        waiting_[socket] = waiting;
        deadlines_.emplace(waiting.deadline, socket);
    }
    // Edge-triggered: woken when more of the request comes, not while part of it waits.
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.u64 = static_cast<std::uint64_t>(socket);
    epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, socket, &event);
    // Run recomputes its epoll_wait timeout, which this new deadline may shorten.
    wake(wake_.get());
}

// Under the lock.
void RequestGate::forget(int socket, bool close) {
    const auto found = waiting_.find(socket);
    if (found == waiting_.end()) return;
    deadlines_.erase({found->second.deadline, socket});
    waiting_.erase(found);
    epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, socket, nullptr);
    if (close) {
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
}

void RequestGate::examine(int socket) {
    std::array<char, kLookBytes> bytes;
    const ssize_t seen = recv(socket, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
    std::unique_lock lock(mutex_);
    const auto found = waiting_.find(socket);
    if (found == waiting_.end()) return;
    // An interrupted peek, or one with nothing to read yet, leaves the connection waiting.
    if (seen < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (seen <= 0) return forget(socket, true);  // the client left
    const std::size_t head = headLength(std::string_view(bytes.data(), static_cast<std::size_t>(seen)));
    // Example: a kept connection sends 10 bytes with no blank line; 10 < kLookBytes, so it keeps
    // waiting. A full 16 KiB with no blank line falls through and is handed on with headBytes
    // 16384.
    if (head == 0 && static_cast<std::size_t>(seen) < bytes.size()) {
        if (!found->second.begun) {
            // The next request has begun: its head must come within the deadline.
            deadlines_.erase({found->second.deadline, socket});
            found->second.begun = true;
            found->second.deadline = Clock::now() + limits_.requestDeadline;
            deadlines_.emplace(found->second.deadline, socket);
        }
        return;
    }
    const std::size_t served = found->second.served;
    forget(socket, false);
    // Ready is called without mutex_, so it may admit the socket again, which takes the lock.
    lock.unlock();
    ready_(socket, head != 0 ? head : static_cast<std::size_t>(seen), served);
}

void RequestGate::closeExpired(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // The set is ordered by deadline, so entries are closed earliest first until one lies in the
    // future.
    while (!deadlines_.empty() && deadlines_.begin()->first <= now)
        forget(deadlines_.begin()->second, true);
}

void RequestGate::run() {
    std::array<epoll_event, 64> events;
    for (;;) {
        int timeout = -1;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            if (!deadlines_.empty()) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadlines_.begin()->first - Clock::now());
                // Rounding up keeps the wait from ending just before the deadline: 2.3 ms left
                // gives 3, a past deadline gives 0, and no wait exceeds a minute; with no
                // deadline, -1 waits for an event.
                timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 60000));
            }
        }
        const int count = epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()), timeout);
        for (int i = 0; i < count; ++i) {
            if (events[i].data.u64 == kWakeTag) {
                std::uint64_t drained;
                while (::read(wake_.get(), &drained, sizeof drained) < 0 && errno == EINTR) {
                }
                continue;
            }
            examine(static_cast<int>(events[i].data.u64));
        }
        closeExpired(Clock::now());
    }
}

}  // namespace tw
