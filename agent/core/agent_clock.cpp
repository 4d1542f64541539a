/*
 * Both clocks count from a CLOCK_BOOTTIME reading taken when they are built, so agent time keeps
 * running while the computer sleeps. RealClock finds a moment's wall time by stepping back from
 * the system's current date and time. SimulatedClock scales the elapsed boot time by its factor
 * and adds it to a fixed start date. realDelay and span convert between the two rates, and
 * MomentOf turns a wall time back into a clock moment.
 */
#include "agent/core/agent_clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tw {
namespace {

// Milliseconds of a clock that also runs while the computer sleeps: a user away
// during a suspend-to-RAM has rested all that time.
AgentMillis bootMillis() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<AgentMillis>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

RealClock::RealClock() : start_(bootMillis()) {}

AgentMillis RealClock::now() const {
    return bootMillis() - start_;
}

TDateTime RealClock::wallTime(AgentMillis at) const {
    return Now() - static_cast<double>(now() - at) / kMillisecondsPerDay;
}

std::chrono::milliseconds RealClock::realDelay(AgentMillis span) const {
    return std::chrono::milliseconds(std::max<AgentMillis>(0, span));
}

SimulatedClock::SimulatedClock(double factor, TDateTime start)
    : factor_(std::max(1.0, factor)), startWall_(start), start_(bootMillis()) {}

AgentMillis SimulatedClock::now() const {
    return static_cast<AgentMillis>(static_cast<double>(bootMillis() - start_) * factor_);
}

TDateTime SimulatedClock::wallTime(AgentMillis at) const {
    return startWall_ + static_cast<double>(at) / kMillisecondsPerDay;
}

std::chrono::milliseconds SimulatedClock::realDelay(AgentMillis span) const {
    if (span <= 0) return std::chrono::milliseconds(0);
    // Rounds up so the wait never ends before the span has passed: a span of 1000 at factor 3
    // waits 334 ms, which is 1002 simulated.
    return std::chrono::milliseconds(static_cast<int64_t>(std::ceil(static_cast<double>(span) / factor_)));
}

AgentMillis SimulatedClock::span(std::chrono::milliseconds duration) const {
    return static_cast<AgentMillis>(static_cast<double>(duration.count()) * factor_);
}

AgentMillis MomentOf(const AgentClock& clock, TDateTime wall) {
    const AgentMillis now = clock.now();
    const double days = wall - clock.wallTime(now);
    // Rounds up as well, so the moment returned is never before Wall.
    return days <= 0 ? now : now + static_cast<AgentMillis>(std::ceil(days * kMillisecondsPerDay));
}

}  // namespace tw
