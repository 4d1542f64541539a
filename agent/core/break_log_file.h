#pragma once

#include <deque>

#include "agent/core/agent_ports.h"
#include "breaklog/break_log_writer.h"

// The monthly break logs in the data folder, written record by record. A record
// that cannot be written (a full disk, a log that does not load and is therefore
// left alone) is kept and written before the next one.
namespace tw {

class BreakLogFile : public BreakLogPort {
  public:
    // Records kept at most while the log cannot be written.
    static constexpr std::size_t kMaxPending = 10000;

    BreakLogFile(DataPathSource dataPath, Clock clock) : writer_(std::move(dataPath), std::move(clock)) {}

    void logBreak(const BreakEvent& event) override;
    void monthChanged() override;
    // Writes what is kept; false when some is still not written.
    bool flush();

  private:
    BreakLogWriter writer_;
    std::deque<BreakEvent> pending_;
};

}  // namespace tw
