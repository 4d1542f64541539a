#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

// wmsg, the command-line peer on the message bus, as a window a test owns: it
// stands in for a program's window and prints every message it receives.
namespace tw::testing {

// One message as wmsg listen prints it.
struct WmsgLine {
    bool sent = false;
    std::uint32_t message = 0;
    std::string name;  // of a registered message
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::optional<std::uint64_t> dwData;
    std::string text;  // WM_COPYDATA: up to the terminating NUL

    bool is(const char* registeredName, std::uint64_t code) const {
        return name == registeredName && wParam == code;
    }
};

std::optional<WmsgLine> ParseWmsgLine(const std::string& line);

// Runs wmsg listen with Options and reads its handle from the "ready window=<handle>" line.
struct WmsgListener {
    explicit WmsgListener(std::vector<std::string> options);
    PeerProcess process;
    unsigned window = 0;
};

// A window of wmsg listen, with the lines it has printed.
class WmsgWindow {
  public:
    explicit WmsgWindow(std::vector<std::string> options);
    unsigned window() const { return listener_.window; }
    // Reads lines until one satisfies Match; every line read is kept in Seen.
    std::optional<WmsgLine> waitFor(const std::function<bool(const WmsgLine&)>& match,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // The same, looking first at the lines seen from Since on: a sent message is
    // served before the posted ones queued ahead of it, so it may have come first.
    std::optional<WmsgLine> sawOrWaitFor(std::size_t since,
                                         const std::function<bool(const WmsgLine&)>& match);
    const std::vector<WmsgLine>& seen() const { return seen_; }

  private:
    WmsgListener listener_;
    std::vector<WmsgLine> seen_;
};

}  // namespace tw::testing
