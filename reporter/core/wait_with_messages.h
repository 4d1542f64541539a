#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class QAbstractEventDispatcher;

// An event that threads set and wait on, and the wait that keeps the waiting
// thread's Qt events flowing meanwhile: a form stays responsive while it waits for
// its worker, and the worker's own queued work still runs while it sleeps.
namespace tw {

// What WaitWithMessages answers.
inline constexpr int kWaitObject0 = 0;    // the event was set
inline constexpr int kWaitTimeout = 258;  // the time-out passed first
inline constexpr int kWaitFailed = -1;    // no event to wait on
inline constexpr uint32_t kInfinite = UINT32_MAX;

class TVettEvent {
  public:
    // An auto-reset event lets one wait through per Set; a manual-reset event stays
    // set until Reset.
    enum ResetMode { AutoReset, ManualReset };

    explicit TVettEvent(ResetMode mode, bool initiallySet = false) : mode_(mode), set_(initiallySet) {}
    TVettEvent(const TVettEvent&) = delete;
    TVettEvent& operator=(const TVettEvent&) = delete;

    void Set();
    void Reset();

  private:
    friend int WaitWithMessages(TVettEvent* handle, uint32_t timeoutMs);

    // Takes the signal: true when set (an auto-reset event is reset by it).
    bool tryTake();
    void addDispatcher(QAbstractEventDispatcher* dispatcher);
    void removeDispatcher(QAbstractEventDispatcher* dispatcher);

    const ResetMode mode_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool set_;
    // The event loops of threads waiting right now, woken by Set.
    std::vector<QAbstractEventDispatcher*> dispatchers_;
};

// Waits until Handle is set or TimeoutMs (kInfinite: no limit) has passed. On a
// thread with a Qt event loop the thread's events are processed while it waits;
// elsewhere it simply sleeps. kWaitObject0 when the event was set, kWaitTimeout,
// or kWaitFailed at once for a null Handle.
int WaitWithMessages(TVettEvent* handle, uint32_t timeoutMs);

}  // namespace tw
