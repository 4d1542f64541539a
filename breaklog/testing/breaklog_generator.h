#pragma once

#include <cstdint>
#include <vector>

#include "breaklog/break_log.h"

// Plausible break events for one calendar month, reproducible from a seed.
namespace tw {

enum class BreakLogPattern {
    Working,      // office days: most weekdays, few weekends, events at Density per working hour
    EveryMinute,  // one event in every minute of the month, day and night (the largest real log)
    Count,        // exactly Records events spread evenly over the month
};

struct BreakLogPlan {
    int Year = 2024;
    int Month = 1;
    BreakLogPattern Pattern = BreakLogPattern::Working;
    double Density = 16.0;  // events per working hour: about 2,500 events in a month
    int64_t Records = 0;    // for BreakLogPattern::Count
    uint64_t Seed = 1;
};

// The month's events in time order.
std::vector<BreakEvent> GenerateBreakMonth(const BreakLogPlan& plan);

}  // namespace tw
