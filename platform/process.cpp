/*
 * Starts programs and tracks them until they end. startProcess builds a null-terminated argv,
 * spawns with file actions that set up the standard output and error and close every higher
 * descriptor, and uses signal attributes that reset the child's signals to their defaults.
 * ChildReaper::adopt then pairs a ChildProcess with a State shared with a detached thread that
 * waits for the exit. isRunning, terminate and waitForExit all read that State under its mutex.
 * The reaper records the exit code and reaps under the same mutex, so terminate never signals a
 * process number that has already been freed.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace tw::platform {

// Shared through shared_ptr by the ChildProcess and its reaper thread, so it lives as long as
// either one. exitCode stays empty until the reaper sets it, which it does once.
struct ChildProcess::State {
    mutable std::mutex mutex;
    mutable std::condition_variable exited;
    std::optional<int> exitCode;
};

class ChildReaper {
  public:
    static std::shared_ptr<ChildProcess> adopt(pid_t pid) {
        std::shared_ptr<ChildProcess> child(new ChildProcess(pid));
        child->state_ = std::make_shared<ChildProcess::State>();
        // The lambda holds its own shared_ptr to the State, so the thread may outlive the
        // ChildProcess. The thread ends once the child has been waited for.
        std::thread([pid, state = child->state_] { reap(pid, *state); }).detach();
        return child;
    }

  private:
    static void reap(pid_t pid, ChildProcess::State& state) {
        // Waited for without reaping first, so that the child is only reaped under
        // the lock that terminate() signals under.
        siginfo_t info{};
        int result;
        do {
            result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        } while (result < 0 && errno == EINTR);
        int code = -1;  // somebody else reaped it: the outcome is unknown
        // A normal exit(3) gives 3. A child ended by SIGTERM (15) gives 128 + 15 = 143. A core
        // dump takes the same 128 + signal path.
        if (result == 0) code = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
        {
            std::lock_guard lock(state.mutex);
            state.exitCode = code;
            // waitid has already seen the exit, so this reaps without blocking. Doing it in the
            // same locked section as setting exitCode means terminate sees either a live unreaped
            // child or a set code.
            if (result == 0) waitpid(pid, nullptr, WNOHANG);
        }
        // Waiters wake and check the predicate again, so notifying after the lock is released
        // loses nothing.
        state.exited.notify_all();
    }
};

bool ChildProcess::isRunning() const {
    std::lock_guard lock(state_->mutex);
    return !state_->exitCode.has_value();
}

void ChildProcess::terminate() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->exitCode.has_value()) ::kill(pid_, SIGTERM);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // Returns at once if the child has already ended. On timeout exitCode is still empty and
    // nothing is returned.
    state_->exited.wait_for(lock, timeout, [this] { return state_->exitCode.has_value(); });
    return state_->exitCode;
}

SpawnSignalDefaults::SpawnSignalDefaults() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    // posix_spawn applies the mask and the default set only when these flags are set.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

SpawnSignalDefaults::~SpawnSignalDefaults() {
    posix_spawnattr_destroy(&attributes_);
}

namespace {

class SpawnSettings {
  public:
    // With output at -1, descriptors 0 to 2 stay the caller's.
    explicit SpawnSettings(int output) {
        posix_spawn_file_actions_init(&actions);
        // Before the others are closed, as Output is one of them.
        if (output >= 0) {
            posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
        }
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    ~SpawnSettings() { posix_spawn_file_actions_destroy(&actions); }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    SpawnSignalDefaults signals;
};

}  // namespace

std::shared_ptr<ChildProcess> startProcess(const std::string& program,
                                           const std::vector<std::string>& arguments, StartError* error,
                                           int output) {
    // Turns an errno value into the StartError, when one is given, and yields nullptr.
    auto fail = [&](int code) -> std::shared_ptr<ChildProcess> {
        if (error != nullptr) {
            error->code = code;
            error->message = "Cannot start \"" + program + "\": " + std::strerror(code);
        }
        return nullptr;
    };
    // An empty name fails as ENOENT without calling spawn.
    if (program.empty()) return fail(ENOENT);

    std::vector<char*> argv;
    // One extra slot for argv[0] (the program) and one for the closing null.
    argv.reserve(arguments.size() + 2);
    // The pointers stay valid because program and arguments outlive the spawn call. posix_spawn
    // takes char* const[], hence the cast.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnSettings settings(output);
    pid_t pid = 0;
    // "ls" is looked up in PATH, while "./ls" or "/bin/ls" is used as given.
    const bool searchPath = program.find('/') == std::string::npos;
    const int result = searchPath ? posix_spawnp(&pid, program.c_str(), &settings.actions,
                                                 settings.signals.get(), argv.data(), environ)
                                  : posix_spawn(&pid, program.c_str(), &settings.actions,
                                                settings.signals.get(), argv.data(), environ);
    // posix_spawn returns the error number itself instead of setting errno.
    if (result != 0) return fail(result);
    return ChildReaper::adopt(pid);
}

}  // namespace tw::platform
