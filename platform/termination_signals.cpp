#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace tw::platform {
namespace {

// Set before the handler is installed, only read by it.
int writeEnd = -1;
pid_t catcher = 0;

void onTerminationSignal(int number) {
    const int saved = errno;
    if (getpid() != catcher) {
        // A child a library forked that has not yet started its program: it ends as
        // the signal's default would have it, rather than waking its parent's loop.
        signal(number, SIG_DFL);
        raise(number);
    } else {
        const auto byte = static_cast<unsigned char>(number);
        // Should the pipe be full, a signal already waits there to be taken.
        [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    }
    errno = saved;
}

int install() {
    int ends[2];
    const bool piped = pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
    if (piped) {
        writeEnd = ends[1];
        catcher = getpid();
    }
    struct sigaction action {};
    action.sa_handler = piped ? onTerminationSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    // A call the signal interrupts in another thread carries on instead of failing.
    action.sa_flags = SA_RESTART;
    sigset_t both;
    sigemptyset(&both);
    for (const int number : {SIGINT, SIGTERM}) {
        sigaction(number, &action, nullptr);
        sigaddset(&both, number);
    }
    pthread_sigmask(SIG_UNBLOCK, &both, nullptr);
    return piped ? ends[0] : -1;
}

}  // namespace

int catchTerminationSignals() {
    static const int readEnd = install();
    return readEnd;
}

std::optional<int> takeTerminationSignal(int fd) {
    std::optional<int> first;
    unsigned char numbers[64];
    for (;;) {
        const ssize_t got = read(fd, numbers, sizeof numbers);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return first;
        if (!first) first = numbers[0];
    }
}

}  // namespace tw::platform
