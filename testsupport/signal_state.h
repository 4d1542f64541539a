#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// For the tests that a program, and whatever it starts, can be ended by SIGINT and
// SIGTERM: what a process's status tells of the two, a probe program that records
// the status it was started with, the marking of the programs a test starts so that
// what they leave behind is found, and a parent that holds the two.
namespace tw::testing {

// What keeps SIGINT or SIGTERM from ending a process, as its status text
// (/proc/<pid>/status) tells: "SIGTERM blocked", "SIGINT ignored" and the like,
// joined by ", "; empty when neither is held. A text without the signal lines says so.
std::string HeldTerminationSignals(const std::string& status);

// The status text of a process; empty once it has gone.
std::string ProcessStatus(pid_t pid);

// A copy of the probe program at Path, named as the program it stands in for
// (systemctl, say). Started, it writes its status text to Path + ".status" and ends.
class SignalProbe {
  public:
    explicit SignalProbe(std::string path);

    const std::string& path() const { return path_; }
    // The status text it recorded; empty when it was not started within Timeout.
    std::string awaitStatus(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Starts it as a library does, fork then exec with nothing set back between,
    // and returns the status text it recorded.
    std::string statusWhenForked() const;

  private:
    std::string path_;
};

// While it lives, the programs the test starts, and whatever they start in turn,
// carry a mark in their environment, so that they are found when their parents have
// gone (a daemon a library started, say). Those still running when it goes are
// killed: nothing a test caused outlives it.
class ProcessMark {
  public:
    ProcessMark();
    ~ProcessMark();
    ProcessMark(const ProcessMark&) = delete;
    ProcessMark& operator=(const ProcessMark&) = delete;

    // The marked processes running now.
    std::vector<pid_t> processes() const;
    // Each marked process that holds SIGINT or SIGTERM, as "<pid> <name>: <what holds them>".
    std::vector<std::string> holdingTerminationSignals() const;

  private:
    std::string entry_;  // NAME=value, as the environment holds it
};

// While it lives, the calling thread blocks SIGTERM and the process ignores SIGINT,
// as a parent may: a program started meanwhile begins so, unless whatever starts it
// sets the signals back to their defaults.
class HoldTerminationSignals {
  public:
    HoldTerminationSignals();
    ~HoldTerminationSignals();
    HoldTerminationSignals(const HoldTerminationSignals&) = delete;
    HoldTerminationSignals& operator=(const HoldTerminationSignals&) = delete;

  private:
    sigset_t mask_;
    struct sigaction interrupt_;
};

}  // namespace tw::testing
