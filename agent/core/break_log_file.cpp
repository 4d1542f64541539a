/*
 * Queues break records and month changes under one mutex and writes them on a worker thread that
 * sleeps until requested_ passes attempted_. Callers add items and raise requested_. Flush also
 * raises it and waits for attempted_ to catch up. The worker drains the queue with the lock
 * released around each disk write, and notices from the writer are stored for takeNotice and
 * notice.
 */
#include "agent/core/break_log_file.h"

#include "lib/logger.h"

namespace tw {

// thread_ is the last member, so the worker starts only after the writer, mutex and queue exist.
BreakLogFile::BreakLogFile(DataPathSource dataPath, Clock clock)
    : writer_(std::move(dataPath), std::move(clock), [this](const std::string& text) { noticed(text); }),
      thread_([this] { run(); }) {}

BreakLogFile::~BreakLogFile() {
    // Flushing before setting stopping_ lets held items be written; once stopping_ is set the
    // worker returns without draining what is left.
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BreakLogFile::logBreak(const BreakEvent& event) {
    {
        std::lock_guard lock(mutex_);
        if (held_.size() >= kMaxPending) {
            // The oldest record goes: the log has not been writable for days.
            for (auto item = held_.begin(); item != held_.end(); ++item) {
                if (item->event) {
                    held_.erase(item);
                    break;
                }
            }
        }
        held_.push_back(Item{event});
        ++requested_;
    }
    changed_.notify_all();
}

void BreakLogFile::monthChanged() {
    {
        std::lock_guard lock(mutex_);
        held_.push_back(Item{});
        ++requested_;
    }
    changed_.notify_all();
}

void BreakLogFile::checkNow() {
    monthChanged();
    flush();
}

bool BreakLogFile::flush(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    const std::uint64_t wanted = ++requested_;
    changed_.notify_all();
    // A new request number wakes the worker even when nothing new is queued; the result reports
    // what is left, so a timeout or a failed write both give false.
    changed_.wait_for(lock, patience, [&] { return attempted_ >= wanted; });
    return held_.empty();
}

std::size_t BreakLogFile::pending() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

std::optional<std::string> BreakLogFile::takeNotice() {
    std::lock_guard lock(mutex_);
    if (noticeTaken_) return std::nullopt;
    noticeTaken_ = true;
    return notice_;
}

std::string BreakLogFile::notice() const {
    std::lock_guard lock(mutex_);
    return notice_;
}

void BreakLogFile::noticed(const std::string& text) {
    TLogger::Trace("[AGENT] " + text);
    std::lock_guard lock(mutex_);
    notice_ = text;
    noticeTaken_ = false;
}

void BreakLogFile::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || attempted_ < requested_; });
        if (stopping_) return;
        writeHeld(lock);
    }
}

void BreakLogFile::writeHeld(std::unique_lock<std::mutex>& lock) {
    // Only requests made before this pass count as attempted; any that arrive while the lock is
    // released make the worker's wait pass again.
    const std::uint64_t attempt = requested_;
    while (!held_.empty()) {
        const Item item = held_.front();
        held_.pop_front();
        lock.unlock();
        const bool written = item.event ? writer_.Append(*item.event) : writer_.RollOver();
        lock.lock();
        if (!written) {
            TLogger::Trace(std::string("[AGENT] ") +
                           (item.event ? "Break not logged yet: " : "Monthly log not moved: ") +
                           writer_.LastError());
            // A record is kept, first in line, and tried again with the next item or flush.
            if (item.event) held_.push_front(item);
            break;
        }
    }
    attempted_ = attempt;
    changed_.notify_all();
}

}  // namespace tw
