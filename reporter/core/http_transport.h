#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One HTTP exchange over libcurl, for the web-service client: http and https only,
// certificates and host names checked, no redirects followed, every call bounded
// by a connect time-out and a total time-out, and an answer of at most 16 MiB.
namespace tw {

struct HttpTimeouts {
    std::chrono::milliseconds connect{15000};
    // A report of several megabytes over a slow line still fits.
    std::chrono::milliseconds total{300000};
};

struct HttpAnswer {
    long status = 0;
    std::string body;
};

// Posts Body with the given header lines ("Name: value"); nothing when no answer
// came, with the reason in Error.
std::optional<HttpAnswer> HttpPost(const std::string& url, const std::vector<std::string>& headers,
                                   std::string_view body, const HttpTimeouts& timeouts, std::string* error);
std::optional<HttpAnswer> HttpGet(const std::string& url, const HttpTimeouts& timeouts, std::string* error);

// True for an absolute http:// or https:// address.
bool IsHttpAddress(std::string_view url);

}  // namespace tw
