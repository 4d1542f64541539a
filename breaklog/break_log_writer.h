#pragma once

#include <string>
#include <vector>

#include "breaklog/break_log.h"
#include "breaklog/cluster_item.h"

namespace tw {

// Appends break events to the monthly logs in the data folder, the way the agent
// records every break it sees. Each append keeps the log loadable at every moment
// (see ClusterListAppender).
//
// A log that is there but is no log of ours (damaged from outside, cut short, over
// kMaxTableFileBytes) would stop the logging for the rest of its month: it is moved
// aside under a dated name, "CurrentMonthBreaks-damaged-20240315-093012.HLV" (never
// deleted nor overwritten), a new log is started, and the notice sink is told in a
// sentence for the person.
class BreakLogWriter {
  public:
    using NoticeSink = std::function<void(const std::string& notice)>;

    explicit BreakLogWriter(DataPathSource dataPath, Clock clock = Now, NoticeSink notices = {});

    // Appends Events, in time order, each to the log of its month. The first write
    // into CurrentMonthBreaks.HLV in a month first moves a file left there from an
    // earlier month to that month's name (or, when that name is taken, appends its
    // records to that file). False with LastError when something could not be
    // written.
    bool Append(const std::vector<BreakEvent>& events);
    bool Append(const BreakEvent& event) { return Append(std::vector<BreakEvent>{event}); }

    // Moves a log that CurrentMonthBreaks.HLV holds from an earlier month to that
    // month's name at once, as the first append of a month would; for a writer that
    // sees the month change before it has anything to append.
    bool RollOver();

    const std::string& LastError() const { return error_; }

  private:
    bool rollOver(const std::string& dataPath, TDateTime now);
    // The data folder with a trailing '/', created when missing; empty on failure.
    std::string dataFolder();
    bool appendRecords(const std::string& path, const std::vector<std::string>& records);
    bool moveAside(const std::string& path, const std::string& problem);

    DataPathSource dataPath_;
    Clock clock_;
    NoticeSink notices_;
    TClusterItems fields_;
    int currentMonthChecked_ = 0;  // year * 12 + month whose current log is known to be that month's
    std::string error_;
};

}  // namespace tw
