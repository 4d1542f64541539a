/*
 * A test helper that installs a debug sink for as long as it lives and keeps the message part of
 * each trace line. It removes the sink when it is destroyed. A mutex guards the list, so lines may
 * arrive while a test reads or clears it.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_sink.h"

namespace tw::testing {

// Collects the messages of trace lines (the text after "<time> ThId: <id> - ")
// while it lives.
class TraceCapture {
  public:
    TraceCapture() {
        platform::setDebugSink([this](std::string_view line) {
            // A line with no " - " is kept whole; otherwise the three characters of the separator
            // are skipped.
            const size_t dash = line.find(" - ");
            std::lock_guard lock(mutex_);
            messages_.emplace_back(dash == std::string_view::npos ? line : line.substr(dash + 3));
        });
    }
    // Installing an empty sink means the lambda, which captures this, is no longer called once the
    // capture is gone.
    ~TraceCapture() { platform::setDebugSink({}); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // The messages are returned as a copy taken under the lock, so the caller reads a fixed
    // snapshot while tracing goes on.
    std::vector<std::string> messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

}  // namespace tw::testing
