#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "agent/core/agent_ports.h"
#include "breaklog/break_log_writer.h"

// The monthly break logs in the data folder, written record by record on a thread
// of their own, so that the agent's loop never waits for the disk. A record that
// cannot be written (a full disk, an unwritable folder) is kept and written before
// the next one; a log that is no log of ours is moved aside and a new one started
// (see BreakLogWriter), which the person is told once.
namespace tw {

class BreakLogFile : public BreakLogPort {
  public:
    // Records kept at most while the log cannot be written.
    static constexpr std::size_t kMaxPending = 10000;
    // How long the end of the agent waits for the records it holds to be written.
    static constexpr std::chrono::milliseconds kFlushPatience{2000};

    BreakLogFile(DataPathSource dataPath, Clock clock);
    // Writes what is held (waiting up to kFlushPatience), then stops the thread.
    ~BreakLogFile() override;
    BreakLogFile(const BreakLogFile&) = delete;
    BreakLogFile& operator=(const BreakLogFile&) = delete;

    void logBreak(const BreakEvent& event) override;
    void monthChanged() override;

    // Looks at the current month's log and waits for the look: at the start, so
    // that a damaged log is moved aside and told of before the start line.
    void checkNow();
    // Writes what is held, waiting up to Patience; false when some is still not written.
    bool flush(std::chrono::milliseconds patience = kFlushPatience);
    // Records still held (not yet written).
    std::size_t pending() const;

    // A notice for the person (a log moved aside) not yet taken, once.
    std::optional<std::string> takeNotice();
    // The last notice, for as long as the agent runs (the tray's tooltip); empty
    // when there was none.
    std::string notice() const;

  private:
    struct Item {
        std::optional<BreakEvent> event;  // nothing: the month changed
    };

    void run();
    // Under the lock: writes the items in hand (the lock is let go for the writing).
    void writeHeld(std::unique_lock<std::mutex>& lock);
    void noticed(const std::string& text);

    BreakLogWriter writer_;  // used by the thread alone

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> held_;
    std::uint64_t requested_ = 0;  // write attempts asked for (each new item or flush)
    std::uint64_t attempted_ = 0;  // write attempts made
    bool stopping_ = false;
    std::string notice_;
    bool noticeTaken_ = true;

    std::thread thread_;
};

}  // namespace tw
