#include "testsupport/loopback_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::testing {

namespace {

// A socket bound to a free port of 127.0.0.1, and that port.
int boundLoopbackSocket(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

int ClosedLoopbackPort() {
    int port = 0;
    close(boundLoopbackSocket(&port));
    return port;
}

SilentLoopbackPort::SilentLoopbackPort() {
    fd_ = boundLoopbackSocket(&port_);
    // The kernel completes the connections; nobody ever reads them.
    listen(fd_, 16);
}

SilentLoopbackPort::~SilentLoopbackPort() {
    close(fd_);
}

}  // namespace tw::testing
