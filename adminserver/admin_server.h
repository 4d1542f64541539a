#pragma once

#include <memory>
#include <optional>
#include <string>

#include "adminserver/connection_limits.h"
#include "adminserver/request_log.h"
#include "adminserver/served_folder.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

// The administration server: answers GET and HEAD under /wren/ and /install/
// with the files of its folder, streamed in pieces, and logs every request.
// Other methods get 405; request bodies are never read. Slow and idle clients are
// held to ConnectionLimits and cannot keep others waiting.
namespace tw {

class PacedServer;

class AdminServer {
  public:
    AdminServer(ServedFolder folder, RequestLog& log, const ConnectionLimits& limits = {});
    ~AdminServer();
    AdminServer(const AdminServer&) = delete;
    AdminServer& operator=(const AdminServer&) = delete;

    // Binds Address:Port (port 0: any free port); the port bound, or nothing and
    // Error set.
    std::optional<int> bind(const std::string& address, int port, std::string& error);
    // Serves on the bound socket until stop(); false when it could not serve.
    bool run();
    // From any thread: ends run() once the requests in hand are answered.
    void stop();

  private:
    void serveFile(const httplib::Request& request, httplib::Response& response) const;

    ServedFolder folder_;
    RequestLog& log_;
    std::unique_ptr<PacedServer> http_;
};

}  // namespace tw
