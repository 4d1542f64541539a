#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tw::testing {

// Which of a peer's output streams the test reads (None: neither); the other goes
// where the test's own goes, unless Quiet sends it to /dev/null.
enum class PeerOutput { StandardOutput, StandardError, None };

struct PeerOptions {
    PeerOutput read = PeerOutput::StandardOutput;
    bool quiet = false;
};

// A program a test runs beside itself (started with an argument vector, no
// shell), its output read line by line. Killed when it goes out of scope.
class PeerProcess {
  public:
    PeerProcess(const std::string& program, const std::vector<std::string>& arguments,
                PeerOptions options = {});
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of its standard output, or nothing when none came in time.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The exit code (128 + signal), or nothing when it did not end in time.
    std::optional<int> wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // What it used (CPU times, peak resident set), once it has ended.
    const rusage& resourceUsage() const { return usage_; }
    void signal(int number);
    // Stops it (SIGSTOP) and returns once it no longer runs, as a hung program.
    void stop();

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::optional<int> exitCode_;
    rusage usage_{};
};

// Reads the peer's lines until one holds Text, which Found then gets; false when
// none came in time.
bool AwaitLine(PeerProcess& process, const std::string& text, std::string* found = nullptr);

}  // namespace tw::testing
