/*
 * Wraps one connected socket as httplib's stream for one request. Reads take at most the headBytes
 * the gate found to have arrived, counted down in left_, so bytes of a next request stay in the
 * socket. Every wait polls the socket together with the server's stop eventfd, so stopping or a
 * deadline ends it. A read beyond the head or a timed-out read sets gaveUp_, which answer() checks
 * before handing the connection back to the gate. Writes fail once no byte could be sent within
 * sendStall.
 */
#include "adminserver/paced_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tw {
namespace {

// For a family other than IPv4 or IPv6, ip becomes empty and port is left as it was.
void describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

PacedStream::PacedStream(int socket, int stopFd, const ConnectionLimits& limits, std::size_t headBytes)
    : socket_(socket), stopFd_(stopFd), limits_(limits), left_(headBytes) {}

bool PacedStream::waitFor(short events, std::chrono::milliseconds timeout) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + timeout;
    for (;;) {
        // Rounding up means 0.3 ms left waits 1 ms instead of polling repeatedly with 0; after
        // EINTR the loop waits only for the time left, not the whole timeout again.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left < 0) return false;
        pollfd fds[2] = {{socket_, events, 0}, {stopFd_, POLLIN, 0}};
        const int ready = poll(fds, 2, static_cast<int>(std::min<long long>(left, INT32_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout, a poll error or a readable stop eventfd all give false, and stopping wins
        // even when the socket is ready at the same moment.
        if (ready <= 0 || fds[1].revents != 0) return false;
        return true;  // ready, or an error the next call reports
    }
}

bool PacedStream::is_readable() const {
    // Buffered bytes count without a poll; otherwise a zero timeout only checks, and it never
    // reports bytes beyond the head.
    return start_ < end_ || (left_ > 0 && waitFor(POLLIN, std::chrono::milliseconds(0)));
}

bool PacedStream::is_writable() const {
    return waitFor(POLLOUT, limits_.sendStall);
}

ssize_t PacedStream::read(char* ptr, size_t size) {
    while (start_ == end_) {
        // The head is all there: only a request that goes on beyond it waits here.
        if (left_ == 0 || !waitFor(POLLIN, limits_.requestDeadline)) {
            gaveUp_ = true;
            return -1;
        }
        // Never asks for more than left_: with a 300-byte head the first recv takes at most 300
        // bytes, whatever the buffer size.
        const ssize_t got = recv(socket_, buffer_.data(), std::min(buffer_.size(), left_), MSG_DONTWAIT);
        // MSG_DONTWAIT turns a wake-up that finds no data into EAGAIN, which sends the loop back
        // to poll.
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // 0 means the peer closed and is passed to httplib as the end; other errors are passed on
        // as -1.
        if (got <= 0) return got;
        start_ = 0;
        end_ = static_cast<size_t>(got);
        left_ -= end_;
    }
    const size_t count = std::min(size, end_ - start_);
    std::memcpy(ptr, buffer_.data() + start_, count);
    start_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t PacedStream::write(const char* ptr, size_t size) {
    for (;;) {
        if (!waitFor(POLLOUT, limits_.sendStall)) return -1;
        // MSG_NOSIGNAL keeps a client that hung up from raising SIGPIPE; the count returned may be
        // less than size.
        const ssize_t sent = send(socket_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        return sent;
    }
}

void PacedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    // Zeroed, so a failed getpeername leaves ip and port unchanged.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe(address, ip, port);
}

void PacedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe(address, ip, port);
}

}  // namespace tw
