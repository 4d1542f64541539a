#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::platform {
class ChildProcess;
}

// Starting other programs, opening web addresses and files.
namespace tw {

// Starts Program with Arguments and returns at once; each argument reaches the
// program as given (no command line is split, no shell runs). True when it started.
bool RunProcess(const std::string& program, const std::vector<std::string>& arguments = {});

// Opening an address in the desktop's web browser, or a file in the program the
// desktop has for its kind. Of a web page at most the first 400 bytes go to
// xdg-open, else to sensible-browser, else to x-www-browser: each is tried when the
// one before cannot start or ends in failure. A file's name goes whole to xdg-open
// alone, a browser being no program for a workbook. An opener that runs on has
// handed the address on (a program that runs in front keeps it waiting). Nothing
// waits: Check looks at the opener now and then.
class UrlOpening {
  public:
    enum class State { Running, Opened, Failed };
    enum class Target { WebPage, File };

    // Starts the first opener that can start.
    explicit UrlOpening(std::string_view url, Target target = Target::WebPage);
    ~UrlOpening();
    UrlOpening(const UrlOpening&) = delete;
    UrlOpening& operator=(const UrlOpening&) = delete;

    // Opened once an opener ended well; Failed once none is left to try. A failed
    // opener is followed by the next.
    State Check();
    // For the person, once Failed: the page or file and what is missing to open it.
    std::string Failure() const;
    const std::string& Address() const { return address_; }

  private:
    void startNext();

    Target target_;
    std::string address_;
    size_t next_ = 0;
    std::shared_ptr<platform::ChildProcess> running_;
    std::string runningName_;
    // How the first opener that ran ended: its name and exit code.
    std::optional<std::pair<std::string, int>> firstFailure_;
    State state_ = State::Running;
};

}  // namespace tw
