#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::platform {

// A program started by startProcess. A reaper thread waits for it, so a started
// program never lingers as a zombie and its state can be asked for at any time.
class ChildProcess {
  public:
    pid_t pid() const { return pid_; }
    bool isRunning() const;
    // The exit code, or 128 + the signal number when a signal ended it; nothing
    // while it runs or when the wait timed out.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout) const;
    // Asks it to end (SIGTERM) while it runs. A child that has ended is left alone:
    // once reaped, its process number may already belong to another program.
    void terminate() const;

  private:
    friend class ChildReaper;
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    struct State;
    pid_t pid_;
    std::shared_ptr<State> state_;
};

struct StartError {
    int code = 0;         // errno of the failed start
    std::string message;  // names the program and the reason
};

// Starts `program` with `arguments` (not including the program itself as argv[0],
// which is added) and returns at once. Nothing is split or interpreted by a shell:
// each argument reaches the program as given. A program name without '/' is looked
// up in PATH. No file descriptors other than 0, 1 and 2 are passed on, and signal
// dispositions and the signal mask start at their defaults. Output, unless -1,
// becomes the program's standard output and error; otherwise it shares the caller's.
std::shared_ptr<ChildProcess> startProcess(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           StartError* error = nullptr, int output = -1);

// posix_spawn attributes under which the program starts with every signal at its
// default and none blocked, whatever the starting thread blocks or ignores: for code
// that spawns a program itself (to read its output, say), as startProcess does.
class SpawnSignalDefaults {
  public:
    SpawnSignalDefaults();
    ~SpawnSignalDefaults();
    SpawnSignalDefaults(const SpawnSignalDefaults&) = delete;
    SpawnSignalDefaults& operator=(const SpawnSignalDefaults&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

}  // namespace tw::platform
