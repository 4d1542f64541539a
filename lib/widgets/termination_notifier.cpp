#include "lib/widgets/termination_notifier.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace tw {

TerminationNotifier::TerminationNotifier(QObject* parent) : QObject(parent) {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    fd_ = signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationNotifier::read);
}

TerminationNotifier::~TerminationNotifier() {
    if (fd_ >= 0) ::close(fd_);
}

void TerminationNotifier::read() {
    signalfd_siginfo info{};
    if (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        emit terminated(static_cast<int>(info.ssi_signo));
}

}  // namespace tw
