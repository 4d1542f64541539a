#pragma once

#include <httplib.h>

#include <array>
#include <chrono>

#include "adminserver/connection_limits.h"

// One request on a connection, as httplib reads and writes it: the reads take the
// request's head, whose length is known (it has all come: see RequestGate), and
// nothing beyond it, so a next request stays in the socket for the gate; a send
// waits for room only so long; both give up at once when the server stops.
namespace tw {

class PacedStream : public httplib::Stream {
  public:
    // StopFd becomes readable when the server stops.
    PacedStream(int socket, int stopFd, const ConnectionLimits& limits, std::size_t headBytes);

    // A read gave up: the request was not what its head promised (it has a body),
    // or the server stops.
    bool gaveUp() const { return gaveUp_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

  private:
    // Until the socket is ready for Events: false when Timeout passed first or the
    // server stops.
    bool waitFor(short events, std::chrono::milliseconds timeout) const;

    int socket_;
    int stopFd_;
    const ConnectionLimits& limits_;
    std::size_t left_;  // of the head, not yet taken from the socket
    // httplib reads a head byte by byte: it is taken from the socket in pieces.
    std::array<char, 4096> buffer_{};
    size_t start_ = 0;  // the unread bytes of the buffer: [start_, end_)
    size_t end_ = 0;
    bool gaveUp_ = false;
};

}  // namespace tw
