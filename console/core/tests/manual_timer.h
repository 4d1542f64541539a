#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "console/core/core_timer.h"

// Timers of the console logic that tick only when a test says so.
namespace tw::testing {

class ManualTimer : public CoreTimer {
  public:
    void start(std::chrono::milliseconds interval) override {
        active_ = true;
        interval_ = interval;
        starts.push_back(interval);
        if (onStart) onStart(starts.size());
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    std::chrono::milliseconds interval() const { return interval_; }

    // One tick, as the interval running out would give it.
    void tick() {
        if (active_ && onTimeout) onTimeout();
    }
    // Ticks until the timer is stopped (at most Limit times).
    void runOut(int limit = 1000) {
        for (int i = 0; i < limit && active_; ++i)
            tick();
    }

    std::vector<std::chrono::milliseconds> starts;  // every start's interval, in order
    std::function<void(std::size_t)> onStart;       // told the number of starts so far

  private:
    bool active_ = false;
    std::chrono::milliseconds interval_{0};
};

// A factory whose timers the test keeps hold of, the newest last.
class ManualTimers {
  public:
    TimerFactory factory() {
        return [this] {
            auto timer = std::make_unique<ManualTimer>();
            made_.push_back(timer.get());
            return timer;
        };
    }
    ManualTimer& last() { return *made_.back(); }
    ManualTimer& at(std::size_t index) { return *made_.at(index); }

  private:
    std::vector<ManualTimer*> made_;  // owned by whoever asked for them
};

}  // namespace tw::testing
