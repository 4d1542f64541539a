/*
 * Runs a peer program with posix_spawn and one pipe for whichever output stream the options
 * choose, and lets tests read its lines, wait for its exit, signal it or freeze it. readLine keeps
 * partial input in pending_ across calls. wait records the exit code once. The destructor kills
 * and reaps the peer if no exit code was taken yet.
 */
#include "testsupport/peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tw::testing {

using Clock = std::chrono::steady_clock;

PeerProcess::PeerProcess(const std::string& program, const std::vector<std::string>& arguments,
                         PeerOptions options) {
    int pipeFds[2];
    // With O_CLOEXEC, both pipe ends stay out of the child except where dup2 places the write end
    // on a stream, since the duplicate does not keep the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {1, 2}) {
        const bool read = (stream == 1 && options.read == PeerOutput::StandardOutput) ||
                          (stream == 2 && options.read == PeerOutput::StandardError);
        if (read) {
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], stream);
        } else if (options.quiet) {
            posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
        }
    }
    const int result = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that reads see end of file once the child has closed its
    // own.
    close(pipeFds[1]);
    output_ = pipeFds[0];
    if (result != 0) throw std::runtime_error("cannot start " + program);
}

PeerProcess::~PeerProcess() {
    if (!exitCode_) {
        // The peer is killed with SIGKILL and then reaped, so no zombie outlives the object.
        kill(pid_, SIGKILL);
        wait();
    }
    close(output_);
}

std::optional<std::string> PeerProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Whole lines already buffered are returned first, without their newline, before anything
        // new is read.
        const auto end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // The time left before the deadline is recomputed on each round, so several partial reads
        // cannot stretch the total past the timeout.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready{output_, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        char buffer[4096];
        const ssize_t count = read(output_, buffer, sizeof buffer);
        // End of file or a read error returns nothing, and text without a trailing newline stays
        // in pending_.
        if (count <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<int> PeerProcess::wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!exitCode_) {
        int status = 0;
        // With WNOHANG the reap is polled every 5 ms instead of blocking, and wait4 fills usage_
        // with the peer's resource use when it reaps it.
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage_);
        if (done == pid_) {
            // A peer killed by signal 9 gives 137; once this is set, later calls return the code
            // at once.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (Clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return exitCode_;
}

void PeerProcess::signal(int number) {
    kill(pid_, number);
}

void PeerProcess::stop() {
    kill(pid_, SIGSTOP);
    // The signal takes effect when the process is next scheduled: wait for state T.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(stat, line);
        // In /proc/<pid>/stat the state letter comes after the last ')' and a space, so searching
        // from the end copes with a command name that contains ')'.
        const auto end = line.rfind(')');
        if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T') return;
        // If the stopped state does not appear within 20 s, the method returns anyway.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool AwaitLine(PeerProcess& process, const std::string& text, std::string* found) {
    // Each line gets readLine's default 20 s, and the search gives false at the first gap or at
    // end of output.
    while (const auto line = process.readLine()) {
        if (line->find(text) == std::string::npos) continue;
        if (found != nullptr) *found = *line;
        return true;
    }
    return false;
}

}  // namespace tw::testing
