/*
 * Keeps RecordedActivity's input as a sorted list of whole seconds without duplicates; note adds a
 * second in order, and activeBetween first drops every second before the asked one, then answers
 * from the earliest second left.
 */
#include "agent/core/activity_source.h"

#include <algorithm>

namespace tw {

void RecordedActivity::note(AgentMillis at) {
    // Floors to the whole second, so input at 2500 is kept as 2000.
    const AgentMillis second = at - at % 1000;
    if (seconds_.empty() || seconds_.back() < second) {
        seconds_.push_back(second);
    } else if (!std::binary_search(seconds_.begin(), seconds_.end(), second)) {
        seconds_.insert(std::lower_bound(seconds_.begin(), seconds_.end(), second), second);
    }
}

bool RecordedActivity::activeBetween(AgentMillis from, AgentMillis to) {
    // Seconds before From will not be asked about again.
    seconds_.erase(seconds_.begin(), std::lower_bound(seconds_.begin(), seconds_.end(), from - from % 1000));
    const auto first = std::lower_bound(seconds_.begin(), seconds_.end(), from - from % 1000);
    return first != seconds_.end() && *first < to;
}

}  // namespace tw
