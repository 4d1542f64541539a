#pragma once

#include <chrono>
#include <functional>
#include <memory>

// The timers the console's logic runs by. A timer fires again and again, every
// Interval, until it is stopped, on the thread that started it; that thread keeps
// serving its windows in between. The forms give Qt's timers, tests their own clock.
namespace tw {

class CoreTimer {
  public:
    virtual ~CoreTimer() = default;

    // Starts the timer, or starts it over when it runs: the first tick comes one
    // Interval from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Called at each tick.
    std::function<void()> onTimeout;
};

using TimerFactory = std::function<std::unique_ptr<CoreTimer>()>;

}  // namespace tw
