#include "agent/core/break_log_file.h"

#include "lib/logger.h"

namespace tw {

void BreakLogFile::logBreak(const BreakEvent& event) {
    if (pending_.size() >= kMaxPending) pending_.pop_front();
    pending_.push_back(event);
    flush();
}

bool BreakLogFile::flush() {
    while (!pending_.empty()) {
        if (!writer_.Append(pending_.front())) {
            TLogger::Trace("[AGENT] Break not logged yet: " + writer_.LastError());
            return false;
        }
        pending_.pop_front();
    }
    return true;
}

void BreakLogFile::monthChanged() {
    if (!writer_.RollOver()) TLogger::Trace("[AGENT] Monthly log not moved: " + writer_.LastError());
}

}  // namespace tw
