#include "agent/core/agent_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/date_text.h"
#include "lib/date_time.h"

namespace tw {
namespace {

constexpr auto kLookEvery = std::chrono::minutes(1);

std::string logFolder() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/tmp";
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// In a folder others may write to (/tmp), only a file of this user's, never
// through a link, and never a pipe that would hold the agent up.
platform::UniqueFd openForAppending(const std::string& path, std::string* problem) {
    platform::UniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat info {};
    if (!fd.valid()) {
        *problem = path + " cannot be written: " + std::strerror(errno);
    } else if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        *problem = path + " is not a file of this user's";
        fd.reset();
    }
    return fd;
}

// In one write, so that with O_APPEND the line lands whole after whatever another
// agent wrote meanwhile.
void writeLine(int fd, const std::string& line) {
    while (::write(fd, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

void redirectOutput(int fd) {
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
}

}  // namespace

std::string AgentLog::DefaultPath() {
    return logFolder() + "/tidewell-agent-" + std::to_string(geteuid()) + ".log";
}

AgentLog::AgentLog(std::string path, std::uintmax_t limit)
    : path_(std::move(path)), limit_(limit), fd_(openForAppending(path_, &problem_)) {}

std::string AgentLog::Line(pid_t writer, const std::string& text) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + " [" + std::to_string(writer) + "] " + text + "\n";
}

void AgentLog::write(const std::string& text) {
    if (!outputTaken_) writeLine(STDERR_FILENO, text + "\n");
    if (!fd_.valid()) return;
    rollOver();
    writeLine(fd_.get(), Line(getpid(), text));
}

bool AgentLog::takeOutput() {
    if (!fd_.valid()) return false;
    redirectOutput(fd_.get());
    outputTaken_ = true;
    return true;
}

void AgentLog::keepBounded() {
    const auto now = std::chrono::steady_clock::now();
    if (!fd_.valid() || now < nextLook_) return;
    nextLook_ = now + kLookEvery;
    rollOver();
}

void AgentLog::rollOver() {
    struct stat held {};
    struct stat named {};
    if (fstat(fd_.get(), &held) != 0) return;
    const bool current = stat(path_.c_str(), &named) == 0 && sameFile(held, named);
    if (current && static_cast<std::uintmax_t>(held.st_size) < limit_) return;
    if (current) {
        // Another agent may be at the same point: whoever holds the lock first moves
        // the file, the other then finds it moved and only opens the new one.
        flock(fd_.get(), LOCK_EX);
        if (stat(path_.c_str(), &named) == 0 && sameFile(held, named))
            std::rename(path_.c_str(), (path_ + ".1").c_str());
        flock(fd_.get(), LOCK_UN);
    }
    reopen();
}

void AgentLog::reopen() {
    std::string problem;
    platform::UniqueFd fd = openForAppending(path_, &problem);
    if (!fd.valid()) return;  // the file held goes on taking the lines
    if (outputTaken_) redirectOutput(fd.get());
    fd_ = std::move(fd);
}

}  // namespace tw
