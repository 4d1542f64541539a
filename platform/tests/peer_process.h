#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tw::platform::peers {

// A program a bus test runs beside itself, its output read line by line. Killed
// when it goes out of scope.
class PeerProcess {
  public:
    PeerProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of its standard output, or nothing when none came in time.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The exit code (128 + signal), or nothing when it did not end in time.
    std::optional<int> wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void signal(int number);
    // Stops it (SIGSTOP) and returns once it no longer runs, as a hung program.
    void stop();

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::optional<int> exitCode_;
};

// Runs wmsg listen and reads its handle from the "ready window=<handle>" line.
struct Listener {
    explicit Listener(std::vector<std::string> options);
    PeerProcess process;
    unsigned window = 0;
};

}  // namespace tw::platform::peers
