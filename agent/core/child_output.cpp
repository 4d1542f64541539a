/*
 * Starts child programs either with their output thrown away or with it piped to one background
 * thread that copies it to the agent's standard error. start() makes an output pipe, gives its
 * writing end to the child, queues the reading end in arriving_ under mutex_, starts the relay
 * thread on first use and wakes it through a non-blocking wake pipe. The relay thread polls the
 * wake pipe and every source, reads in bounded bursts and writes each complete line, cut at
 * kLongestLine, labelled with the pid and file name. stop() sets stopping_, wakes the thread and
 * joins it after the thread's last read of each pipe.
 */
#include "agent/core/child_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "agent/core/agent_log.h"

namespace tw {
namespace {

// Also the size of each read, so kReadsToEmptyAPipe comes to 65536 / 4096 = 16 reads.
constexpr std::size_t kReadSize = 4096;
// A pipe holds 64 KB unless made larger.
constexpr int kReadsToEmptyAPipe = 64 * 1024 / kReadSize;

std::shared_ptr<platform::ChildProcess> cannotStart(const std::string& program, const std::string& reason,
                                                    platform::StartError* error) {
    // errno is read before any string is built, since that work could change it.
    const int code = errno;
    if (error != nullptr) {
        error->code = code;
        error->message = "Cannot start \"" + program + "\": " + reason + " (" + std::strerror(code) + ")";
    }
    // Null, so that callers can return this result directly.
    return nullptr;
}

// Both ends close-on-exec, with Flags; false, with errno, when there is no pipe to be had.
bool makePipe(platform::UniqueFd& readEnd, platform::UniqueFd& writeEnd, int flags = 0) {
    int ends[2];
    // O_NONBLOCK in Flags applies to both ends.
    if (pipe2(ends, O_CLOEXEC | flags) != 0) return false;
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
    return true;
}

std::string fileName(const std::string& program) {
    // With no '/' rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "/x/Pausebell.dll" gives "Pausebell.dll".
    return program.substr(program.rfind('/') + 1);
}

void writeWhole(const std::string& line) {
    // One write call, repeated only while it fails with EINTR.
    while (::write(STDERR_FILENO, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::shared_ptr<platform::ChildProcess> StartWithoutOutput(const std::string& program,
                                                           const std::vector<std::string>& arguments,
                                                           platform::StartError* error) {
    // Write-only and close-on-exec; the agent's own descriptor closes when this function returns.
    const platform::UniqueFd nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (!nowhere.valid()) return cannotStart(program, "/dev/null cannot be opened", error);
    return platform::startProcess(program, arguments, error, nowhere.get());
}

OutputRelay::OutputRelay() = default;

OutputRelay::~OutputRelay() {
    stop();
}

std::shared_ptr<platform::ChildProcess> OutputRelay::start(const std::string& program,
                                                           const std::vector<std::string>& arguments,
                                                           platform::StartError* error) {
    platform::UniqueFd readEnd;
    platform::UniqueFd writeEnd;
    // The wake pipe is made once, on the first start, and both its ends are non-blocking so that
    // wake() never blocks on a full pipe and the relay's drain loop ends.
    if ((!wakeRead_.valid() && !makePipe(wakeRead_, wakeWrite_, O_NONBLOCK)) || !makePipe(readEnd, writeEnd))
        return cannotStart(program, "no pipe for its output", error);
    auto child = platform::startProcess(program, arguments, error, writeEnd.get());
    // From now on only the program holds the writing end: its end (and that of what it
    // starts in turn) is the pipe's end.
    writeEnd.reset();
    // On failure readEnd closes here, and no Source is queued.
    if (!child) return nullptr;
    // Only the reading end becomes non-blocking, so take() gets EAGAIN rather than holding the
    // relay thread.
    fcntl(readEnd.get(), F_SETFL, O_NONBLOCK);
    {
        std::lock_guard lock(mutex_);
        arriving_.push_back({std::move(readEnd), child->pid(), fileName(program)});
        if (!thread_.joinable()) {
            // Reset because a start after stop() has joined the old thread begins a new one.
            stopping_ = false;
            thread_ = std::thread(&OutputRelay::relay, this);
        }
    }
    // The poll set is rebuilt only after a wake, so without this the new pipe would go unread.
    wake();
    return child;
}

void OutputRelay::stop() {
    // Nothing to stop when no program was ever started.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
}

void OutputRelay::wake() {
    const char byte = 0;
    // A full wake pipe fails with EAGAIN and the byte is dropped; the bytes already in it wake the
    // thread anyway.
    while (::write(wakeWrite_.get(), &byte, 1) < 0 && errno == EINTR) {
    }
}

void OutputRelay::relay() {
    // Writes the lines Source holds: all of them when it has ended.
    const auto writeLines = [](Source& source, bool ended) {
        for (;;) {
            const std::size_t end = source.pending.find('\n');
            // Cut example: 5000 bytes with no newline writes 4096 and keeps 904; "ab\ncd" writes
            // "ab", drops the newline and keeps "cd" until more comes or the source ends.
            std::size_t length = std::min(end, kLongestLine);
            if (end == std::string::npos && source.pending.size() < kLongestLine) {
                if (!ended || source.pending.empty()) return;
                length = source.pending.size();
            }
            writeWhole(AgentLog::Line(source.pid, source.name + ": " + source.pending.substr(0, length)));
            // The newline is erased only when the piece ended at it; a cut piece leaves the rest,
            // newline included, for the next round.
            source.pending.erase(0, length == end ? length + 1 : length);
        }
    };
    // Reads what Source holds, at most Reads times, so that a program that never
    // stops writing holds up neither the others nor the agent's end; false once it has ended.
    const auto take = [&](Source& source, int reads) {
        char buffer[kReadSize];
        while (reads > 0) {
            const ssize_t count = ::read(source.fd.get(), buffer, sizeof buffer);
            if (count > 0) {
                source.pending.append(buffer, static_cast<std::size_t>(count));
                writeLines(source, false);
                --reads;
                continue;
            }
            // An interrupted read uses up none of the allowed reads.
            if (count < 0 && errno == EINTR) continue;
            // A count of 0 means every writer has closed; any error other than EAGAIN also counts
            // as the end.
            const bool open = count < 0 && errno == EAGAIN;
            if (!open) writeLines(source, true);
            return open;
        }
        // The reads ran out with the pipe still open; what remains is read in later rounds.
        return true;
    };

    std::vector<Source> sources;
    std::vector<pollfd> ready;
    for (;;) {
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            for (Source& source : arriving_)
                sources.push_back(std::move(source));
            arriving_.clear();
            stopping = stopping_;
        }
        if (stopping) {
            for (Source& source : sources) {
                // A source still open after its 16 reads has its unfinished line written too; one
                // that ended was flushed inside take().
                if (take(source, kReadsToEmptyAPipe)) writeLines(source, true);
            }
            return;
        }
        // Slot 0 is the wake pipe, so source n is at slot n + 1.
        ready.assign({{wakeRead_.get(), POLLIN, 0}});
        for (const Source& source : sources)
            ready.push_back({source.fd.get(), POLLIN, 0});
        // Blocks with no timeout; after a failure the loop checks arriving_ and stopping_ again.
        if (poll(ready.data(), ready.size(), -1) < 0) continue;  // EINTR
        char drained[64];
        // Empties the wake pipe until EAGAIN, or poll would report it ready at once every time.
        while (::read(wakeRead_.get(), drained, sizeof drained) > 0) {
        }
        for (std::size_t n = sources.size(); n-- > 0;) {
            // Backwards, so an erase does not shift entries not yet checked. Any revents, hang-up
            // included, leads to a read, and one read per ready source keeps a busy writer from
            // starving the rest.
            if (ready[n + 1].revents != 0 && !take(sources[n], 1)) sources.erase(sources.begin() + n);
        }
    }
}

}  // namespace tw
