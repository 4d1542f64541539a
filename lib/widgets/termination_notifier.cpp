/*
 * Turns termination signals arriving on a descriptor into the terminated signal, read whenever the
 * event loop sees the descriptor readable.
 */
#include "lib/widgets/termination_notifier.h"

#include <QSocketNotifier>

#include "platform/termination_signals.h"

namespace tw {

TerminationNotifier::TerminationNotifier(QObject* parent)
    : QObject(parent), fd_(platform::catchTerminationSignals()) {
    // A negative descriptor leaves notifier_ null, so terminated is never emitted.
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationNotifier::read);
}

void TerminationNotifier::read() {
    // Emits only when takeTerminationSignal yields a signal.
    if (const auto signal = platform::takeTerminationSignal(fd_)) emit terminated(*signal);
}

}  // namespace tw
