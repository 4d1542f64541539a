#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/process.h"
#include "platform/unique_fd.h"
#include "reporter/hardware/service_facts.h"
#include "reporter/hardware/system_queries.h"

extern char** environ;

namespace tw::hardware {
namespace {

constexpr size_t kMaxOutput = 8 * 1024 * 1024;
constexpr auto kTimeLimit = std::chrono::seconds(10);

// Runs systemctl with Arguments and returns what it printed; nothing, with the
// reason in Problem, when it cannot be started, takes too long or fails. Its
// output is read through a pipe, so it is run here rather than by the
// platform's process start, which leaves the output where it is.
std::optional<std::string> systemctl(const std::vector<std::string>& arguments, std::string* problem) {
    const auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (problem != nullptr) *problem = "systemctl " + arguments.front() + ": " + reason;
        return std::nullopt;
    };
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return fail(std::strerror(errno));
    platform::UniqueFd reader(pipeEnds[0]);
    platform::UniqueFd writer(pipeEnds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writer.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argv{"systemctl"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    for (const char* option : {"--plain", "--no-legend", "--no-pager"})
        argv.emplace_back(option);
    std::vector<char*> argvPointers;
    for (std::string& argument : argv)
        argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    // Plain, untranslated columns whatever the user's settings.
    std::vector<std::string> environment{"LC_ALL=C", "SYSTEMD_COLORS=0", "SYSTEMD_PAGER="};
    if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    // Whatever this thread blocks or ignores, systemctl starts with the signals' defaults.
    const platform::SpawnSignalDefaults signals;
    pid_t child = 0;
    const int started = posix_spawnp(&child, "systemctl", &actions, signals.get(), argvPointers.data(),
                                     environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    writer.reset();
    if (started != 0) return fail(std::strerror(started));

    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    bool complete = false;
    while (!complete && output.size() <= kMaxOutput) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd waiting{reader.get(), POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            if (errno == EINTR) continue;
            break;
        }
        char buffer[65536];
        const ssize_t got = read(reader.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) complete = got == 0;
        if (got > 0) output.append(buffer, static_cast<size_t>(got));
    }
    if (!complete) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!complete) return fail(output.size() > kMaxOutput ? "too much output" : "no answer in time");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("failed");
    return output;
}

}  // namespace

std::optional<std::vector<ServiceRecord>> QuerySystemdServices(std::string* problem) {
    const std::optional<std::string> units = systemctl({"list-units", "--type=service", "--all"}, problem);
    if (!units) return std::nullopt;
    const std::optional<std::string> files = systemctl({"list-unit-files", "--type=service"}, problem);
    if (!files) return std::nullopt;
    return ParseServiceUnits(*units, *files);
}

}  // namespace tw::hardware
