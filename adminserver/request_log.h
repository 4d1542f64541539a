#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "lib/logger.h"

// One log line per request, written through the suite's logger from every
// worker thread of the server.
namespace tw {

struct RequestRecord {
    std::string_view remoteAddress;
    std::string_view method;
    std::string_view target;  // as received, escaped before it is written
    int status = 0;
    int64_t length = 0;       // the Content-Length sent
    std::string_view reason;  // why a request was not served; empty otherwise
};

// 127.0.0.1 "GET /wren/links.htm" 200 5120
// 127.0.0.1 "GET /wren/%2e%2e/x" 400 0 (".." in the path)
// Bytes of the method and target that could forge or garble a line (control
// bytes, blanks, quotes, anything not ASCII) are written as %XX; the target's own
// escapes stay as they came.
std::string requestLogLine(const RequestRecord& record);

class RequestLog {
  public:
    explicit RequestLog(TLogger& logger) : logger_(logger) {}

    // Errors (5xx) as ecError, refusals (4xx) as ecWarning, the rest as ecInfo.
    void write(const RequestRecord& record);
    void note(std::string_view message, TErrorCode code);

  private:
    // The logger keeps the line's text and code in members: one writer at a time.
    std::mutex lock_;
    TLogger& logger_;
};

}  // namespace tw
