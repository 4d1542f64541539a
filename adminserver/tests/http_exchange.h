#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

// A bare HTTP/1.1 client for the server tests: the request goes out byte for byte
// as written (no client library tidies "..", escapes or case), and the reply is
// read until the server closes the connection.
namespace tw::testing {

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    // The value of the header Name (lower case), empty when it was not sent.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// A connection to 127.0.0.1:Port; an empty descriptor when it failed.
platform::UniqueFd connectToServer(int port);

// "<Method> <Target> HTTP/1.1" with Host and "Connection: close".
std::string requestText(const std::string& method, const std::string& target);

// Sends Request to 127.0.0.1:Port; nothing when the connection or the reply failed.
std::optional<HttpReply> sendRequest(int port, const std::string& request);

// Sends Request and hands the reply to Sink piece by piece, as it arrives (for
// replies too large to keep); false when the connection failed or stalled.
bool sendRequestStreaming(int port, const std::string& request,
                          const std::function<void(std::string_view)>& sink);

}  // namespace tw::testing
