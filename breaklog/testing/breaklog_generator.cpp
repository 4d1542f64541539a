#include "breaklog/testing/breaklog_generator.h"

#include <cmath>
#include <random>

namespace tw {
namespace {

// mt19937_64 gives the same numbers on every platform, so a seed gives the same month everywhere; the
// standard distributions are not, hence the plain arithmetic below.
class Dice {
  public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    bool Chance(double probability) { return Uniform() < probability; }
    // Waiting time of a Poisson process with Rate events per unit.
    double Wait(double rate) { return -std::log(1.0 - Uniform()) / rate; }

  private:
    std::mt19937_64 engine_;
};

// How a person answers a reminder: exercise breaks are rarer and more often ignored.
BreakEvent breakAt(TDateTime when, Dice& dice) {
    BreakEvent event;
    event.When = when;
    event.MicroPause = !dice.Chance(1.0 / 12);
    event.NaturalBreak = dice.Chance(event.MicroPause ? 0.25 : 0.10);
    event.Displayed = !event.NaturalBreak;
    event.Ignored = event.Displayed && dice.Chance(event.MicroPause ? 0.20 : 0.35);
    return event;
}

constexpr double kHoursPerDay = 24.0;

void workingMonth(const BreakLogPlan& plan, TDateTime first, int days, Dice& dice,
                  std::vector<BreakEvent>& out) {
    for (int d = 0; d < days; ++d) {
        const TDateTime date = first + d;
        const int weekday = DayOfWeek(date);
        const double workChance = weekday == 1 ? 0.04 : weekday == 7 ? 0.12 : 0.93;
        if (!dice.Chance(workChance)) continue;
        const double start = 7.5 + 1.5 * dice.Uniform();
        const double end = start + 7.5 + 1.5 * dice.Uniform();
        const bool lunch = dice.Chance(0.8);
        const double lunchStart = 12.0 + 0.5 * dice.Uniform();
        const double lunchEnd = lunchStart + 0.5 + 0.5 * dice.Uniform();
        for (double hour = start + dice.Wait(plan.Density); hour < end; hour += dice.Wait(plan.Density)) {
            if (lunch && hour >= lunchStart && hour < lunchEnd) continue;
            out.push_back(breakAt(date + hour / kHoursPerDay, dice));
        }
    }
}

}  // namespace

std::vector<BreakEvent> GenerateBreakMonth(const BreakLogPlan& plan) {
    std::vector<BreakEvent> events;
    const std::optional<TDateTime> first = TryEncodeDate(plan.Year, plan.Month, 1);
    if (!first) return events;
    const int days = DaysInMonth(plan.Year, plan.Month);
    Dice dice(plan.Seed);
    switch (plan.Pattern) {
        case BreakLogPattern::Working:
            if (plan.Density > 0) workingMonth(plan, *first, days, dice, events);
            break;
        case BreakLogPattern::EveryMinute: {
            const int minutes = days * 24 * 60;
            events.reserve(static_cast<size_t>(minutes));
            for (int minute = 0; minute < minutes; ++minute) {
                // Half a minute in, so rounding never moves an event into the previous hour.
                events.push_back(breakAt(*first + (minute + 0.5) / (24.0 * 60), dice));
            }
            break;
        }
        case BreakLogPattern::Count: {
            events.reserve(static_cast<size_t>(std::max<int64_t>(plan.Records, 0)));
            for (int64_t i = 0; i < plan.Records; ++i) {
                events.push_back(
                    breakAt(*first + days * (static_cast<double>(i) + 0.5) / plan.Records, dice));
            }
            break;
        }
    }
    return events;
}

}  // namespace tw
