#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace tw {

// One file fetched over HTTP into a local file. The file is written beside the
// target as "<target>.part" and renamed once the whole answer has come; on any
// failure the part is removed and an older target stays as it was.
enum class DownloadResult {
    Downloaded,
    Cancelled,  // the cancel flag was set
    NotServed,  // the server answered, but not with 200 OK
    Failed,     // no answer: unreachable, timed out, cut short, too large, or a local write failed
};

struct DownloadOutcome {
    DownloadResult result = DownloadResult::Failed;
    long httpStatus = 0;  // the server's status, when it answered
    std::string problem;  // what went wrong, for the trace
    std::string cause;    // the same in words for the person, without a full stop
};

struct DownloadProgress {
    int64_t position = 0;
    int64_t maximum = 0;  // 0 while the length is not known
    std::string text;     // what is being fetched
};

struct DownloadLimits {
    int connectSeconds = 10;
    // Given up when slower than LowSpeedBytes per second for LowSpeedSeconds.
    long lowSpeedBytes = 100;
    long lowSpeedSeconds = 30;
    int64_t maxBytes = 64 * 1024 * 1024;
};

// Blocks until done. Progress is called on the calling thread, now and then while
// the transfer runs; Cancel is read at each call and stops the transfer when set.
DownloadOutcome DownloadFile(const std::string& url, const std::string& targetFile,
                             const std::atomic<bool>& cancel,
                             const std::function<void(const DownloadProgress&)>& progress,
                             const DownloadLimits& limits = {});

}  // namespace tw
