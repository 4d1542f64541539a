/*
 * Talks to the server under test over a raw loopback TCP socket. sendRequest connects, writes the
 * request in full and collects every received piece until the server closes. It then splits the
 * text into status, headers and body.
 */
#include "adminserver/tests/http_exchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "lib/strings.h"
#include "platform/unique_fd.h"

namespace tw::testing {
namespace {

// Applies to each wait for more reply data, not to the whole reply.
constexpr int kTimeoutMs = 20000;

bool sendAll(int fd, const std::string& text) {
    for (size_t sent = 0; sent < text.size();) {
        // MSG_NOSIGNAL turns a send on a closed connection into an error instead of SIGPIPE; a
        // short send continues from where it stopped.
        const ssize_t count = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

bool receiveAll(int fd, const std::function<void(std::string_view)>& sink) {
    char buffer[65536];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kTimeoutMs) <= 0) return false;
        const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
        if (count < 0) return false;
        // A zero-byte read means the server closed the connection, the only successful end.
        if (count == 0) return true;
        sink(std::string_view(buffer, static_cast<size_t>(count)));
    }
}

std::optional<HttpReply> parseReply(const std::string& data) {
    const size_t headEnd = data.find("\r\n\r\n");
    // Only a complete head that starts with the HTTP/1.1 status line is accepted.
    if (headEnd == std::string::npos || data.compare(0, 9, "HTTP/1.1 ") != 0) return std::nullopt;
    HttpReply reply;
    reply.status = std::stoi(data.substr(9, 3));
    size_t lineStart = data.find("\r\n") + 2;
    while (lineStart < headEnd) {
        const size_t lineEnd = data.find("\r\n", lineStart);
        const std::string line = data.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            reply.headers[LowerCase(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        lineStart = lineEnd + 2;
    }
    // The body is everything after the head, not cut to Content-Length, so it relies on the server
    // closing after one reply.
    reply.body = data.substr(headEnd + 4);
    return reply;
}

}  // namespace

std::string requestText(const std::string& method, const std::string& target) {
    // Connection: close makes the server end the connection after the reply, which is what
    // receiveAll waits for.
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

std::optional<HttpReply> sendRequest(int port, const std::string& request) {
    std::string data;
    if (!sendRequestStreaming(port, request, [&](std::string_view piece) { data += piece; }))
        return std::nullopt;
    return parseReply(data);
}

platform::UniqueFd connectToServer(int port) {
    platform::UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!fd.valid() || connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return {};
    return fd;
}

bool sendRequestStreaming(int port, const std::string& request,
                          const std::function<void(std::string_view)>& sink) {
    const platform::UniqueFd fd = connectToServer(port);
    return fd.valid() && sendAll(fd.get(), request) && receiveAll(fd.get(), sink);
}

}  // namespace tw::testing
