#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::platform {
class ChildProcess;
}

// Starting other programs and opening web addresses.
namespace tw {

// Starts Program with Arguments and returns at once; each argument reaches the
// program as given (no command line is split, no shell runs). True when it started.
bool RunProcess(const std::string& program, const std::vector<std::string>& arguments = {});

// Opening an address in the desktop's web browser. At most its first 400 bytes go
// to xdg-open, else to sensible-browser, else to x-www-browser: each is tried when
// the one before cannot start or ends in failure. An opener that runs on has handed
// the address to a browser (one that runs in front keeps it waiting). Nothing
// waits: Check looks at the opener now and then.
class UrlOpening {
  public:
    enum class State { Running, Opened, Failed };

    // Starts the first opener that can start.
    explicit UrlOpening(std::string_view url);
    ~UrlOpening();
    UrlOpening(const UrlOpening&) = delete;
    UrlOpening& operator=(const UrlOpening&) = delete;

    // Opened once an opener ended well; Failed once none is left to try. A failed
    // opener is followed by the next.
    State Check();
    // For the person, once Failed: the page and what is missing to open it.
    std::string Failure() const;
    const std::string& Address() const { return address_; }

  private:
    void startNext();

    std::string address_;
    size_t next_ = 0;
    std::shared_ptr<platform::ChildProcess> running_;
    std::string runningName_;
    // How the first opener that ran ended: its name and exit code.
    std::optional<std::pair<std::string, int>> firstFailure_;
    State state_ = State::Running;
};

}  // namespace tw
