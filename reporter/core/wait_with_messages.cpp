/*
 * Gives threads an event to set and wait on, and a wait that keeps the waiting thread's Qt event
 * dispatcher running meanwhile. For the length of the wait, WaitWithMessages registers the
 * thread's dispatcher with the event, so Set both notifies waiters on the condition variable and
 * wakes each registered dispatcher. The loop tries to take the signal, checks the deadline and
 * then blocks once, either in processEvents or on the condition variable, before trying again.
 */
#include "reporter/core/wait_with_messages.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Set changes set_ under the lock, then wakes both kinds of waiter: threads sleeping on changed_
// and the event loops registered by WaitWithMessages.
void TVettEvent::Set() {
    std::lock_guard lock(lock_);
    set_ = true;
    changed_.notify_all();
    // wakeUp may be called from any thread; a wake-up that comes before the waiter
    // enters its event loop is kept by the dispatcher, so none is lost.
    for (QAbstractEventDispatcher* dispatcher : dispatchers_)
        dispatcher->wakeUp();
}

void TVettEvent::Reset() {
    std::lock_guard lock(lock_);
    set_ = false;
}

bool TVettEvent::tryTake() {
    std::lock_guard lock(lock_);
    if (!set_) return false;
    // A manual-reset event stays set, so every waiter passes until Reset; an auto-reset event lets
    // only the first taker through.
    if (mode_ == AutoReset) set_ = false;
    return true;
}

void TVettEvent::addDispatcher(QAbstractEventDispatcher* dispatcher) {
    std::lock_guard lock(lock_);
    dispatchers_.push_back(dispatcher);
}

void TVettEvent::removeDispatcher(QAbstractEventDispatcher* dispatcher) {
    std::lock_guard lock(lock_);
    const auto found = std::find(dispatchers_.begin(), dispatchers_.end(), dispatcher);
    if (found != dispatchers_.end()) dispatchers_.erase(found);
}

int WaitWithMessages(TVettEvent* handle, uint32_t timeoutMs) {
    if (!handle) return kWaitFailed;
    const bool limited = timeoutMs != kInfinite;
    // With no limit the deadline is never read, so its value in that case does not matter.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limited ? timeoutMs : 0);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    // The event wakes this thread's event loop while the wait lasts.
    struct Watch {
        TVettEvent* event;
        QAbstractEventDispatcher* dispatcher;
        Watch(TVettEvent* e, QAbstractEventDispatcher* d) : event(e), dispatcher(d) {
            if (dispatcher) event->addDispatcher(dispatcher);
        }
        ~Watch() {
            if (dispatcher) event->removeDispatcher(dispatcher);
        }
    } const watch(handle, dispatcher);

    for (;;) {
        // Taking first means an event that is already set returns at once, even with a time-out of
        // zero.
        if (handle->tryTake()) return kWaitObject0;
        const auto now = Clock::now();
        if (limited && now >= deadline) return kWaitTimeout;
        // Rounded up so that a pass never ends a fraction early; e.g. 2.3 ms left gives a 3 ms
        // wait.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (dispatcher) {
            // A timer event ends the blocking pass at the deadline.
            QTimer deadlineTimer;
            deadlineTimer.setSingleShot(true);
            deadlineTimer.setTimerType(Qt::PreciseTimer);
            if (limited) deadlineTimer.start(remaining);
            dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } else {
            // set_ is tested under the same lock Set takes, so a Set that lands between tryTake
            // and this wait is not missed.
            std::unique_lock lock(handle->lock_);
            const auto isSet = [handle] { return handle->set_; };
            if (limited) {
                handle->changed_.wait_for(lock, remaining, isSet);
            } else {
                handle->changed_.wait(lock, isSet);
            }
        }
    }
}

}  // namespace tw
