#include "adminserver/admin_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "adminserver/content_type.h"
#include "adminserver/paced_server.h"
#include "adminserver/request_target.h"
#include "lib/numbers.h"

namespace tw {
namespace {

constexpr size_t kChunkSize = 64 * 1024;

// Why the request this thread is answering was not served. httplib calls the
// handler and then the logger on the same thread, one request at a time.
thread_local std::string refusalReason;

void refuse(httplib::Response& response, int status, std::string reason) {
    response.status = status;
    refusalReason = std::move(reason);
}

// An open file sent in pieces: never more than one buffer of it is in memory.
struct FileStream {
    explicit FileStream(platform::UniqueFd file) : fd(std::move(file)) {}
    platform::UniqueFd fd;
    std::array<char, kChunkSize> buffer;

    bool send(size_t offset, size_t length, httplib::DataSink& sink) {
        const ssize_t count =
            pread(fd.get(), buffer.data(), std::min(length, buffer.size()), static_cast<off_t>(offset));
        // A file cut short while it is sent ends the connection: a short body must
        // not pass for the whole file.
        if (count <= 0) return false;
        return sink.write(buffer.data(), static_cast<size_t>(count));
    }
};

// The reason phrase of the statuses we and httplib answer with, for the short
// text body of an error (a browser shows it in place of a blank page).
std::string statusText(int status) {
    switch (status) {
        case 400:
            return "400 Bad Request";
        case 403:
            return "403 Forbidden";
        case 404:
            return "404 Not Found";
        case 405:
            return "405 Method Not Allowed";
        case 413:
            return "413 Payload Too Large";
        case 414:
            return "414 URI Too Long";
        case 416:
            return "416 Range Not Satisfiable";
        case 500:
            return "500 Internal Server Error";
        default:
            return std::to_string(status);
    }
}

// Only SO_REUSEADDR: httplib's default also sets SO_REUSEPORT, with which a
// second server on the same port would start quietly and share the requests.
void serverSocketOptions(socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

AdminServer::AdminServer(ServedFolder folder, RequestLog& log, const ConnectionLimits& limits)
    : folder_(std::move(folder)), log_(log), http_(std::make_unique<PacedServer>(limits)) {
    http_->set_socket_options(serverSocketOptions);
    // Nothing we answer takes a body: refuse any rather than read it into memory.
    http_->set_payload_max_length(0);
    http_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        serveFile(request, response);
    });
    // Answered before httplib would read a body for them.
    http_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET" || request.method == "HEAD")
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        return httplib::Server::HandlerResponse::Handled;
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_content(statusText(response.status) + "\n", "text/plain");
    });
    http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        log_.write({request.remote_addr, request.method, request.target, response.status,
                    StrToInt64OrZero(response.get_header_value("Content-Length")), refusalReason});
        refusalReason.clear();
    });
}

AdminServer::~AdminServer() = default;

std::optional<int> AdminServer::bind(const std::string& address, int port, std::string& error) {
    errno = 0;
    const int bound =
        port == 0 ? http_->bind_to_any_port(address) : (http_->bind_to_port(address, port) ? port : -1);
    if (bound > 0) {
        http_->widenBacklog();
        return bound;
    }
    error = "Cannot listen on " + address + " port " + std::to_string(port) +
            (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
    return std::nullopt;
}

bool AdminServer::run() {
    return http_->listen_after_bind();
}

void AdminServer::stop() {
    http_->stop();
}

void AdminServer::serveFile(const httplib::Request& request, httplib::Response& response) const {
    const TargetMapping target = mapRequestTarget(request.target);
    if (target.verdict == TargetVerdict::refused) return refuse(response, 400, target.reason);
    if (target.verdict == TargetVerdict::notFound) return refuse(response, 404, target.reason);

    OpenedFile file = folder_.openFile(target.relativePath);
    switch (file.status) {
        case FileStatus::opened:
            break;
        case FileStatus::missing:
            return refuse(response, 404, "no such file");
        case FileStatus::outsideFolder:
            return refuse(response, 403, "a link leads out of the folder");
        case FileStatus::unreadable:
            return refuse(response, 403, "the file may not be read");
        case FileStatus::failed:
            return refuse(response, 500,
                          std::string("the file cannot be opened: ") + std::strerror(file.error));
    }

    const std::string contentType(contentTypeFor(target.relativePath));
    if (file.size == 0) {
        response.set_content(std::string(), contentType);
        return;
    }
    auto stream = std::make_shared<FileStream>(std::move(file.fd));
    response.set_content_provider(static_cast<size_t>(file.size), contentType,
                                  [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                                      return stream->send(offset, length, sink);
                                  });
}

}  // namespace tw
