#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "breaklog/cluster_item.h"
#include "lib/date_time.h"

// The monthly break logs: one table file per calendar month in the data folder,
// one record per break event, written by the agent and read by the break analysis.
namespace tw {

// Where the logs live (the settings' DataPath, read when needed) and what time it
// is; both are handed in so tests and tools can choose them.
using DataPathSource = std::function<std::string()>;
using Clock = std::function<TDateTime()>;

inline constexpr std::string_view kBreakLogDataSetID = "MonthlyBreakLog";
inline constexpr std::string_view kCurrentMonthLogName = "CurrentMonthBreaks.HLV";

// The log of Date's month: DataPath + "CurrentMonthBreaks.HLV" when that month is
// Now's, else DataPath + "MonthBreaks" + year + two-digit month + ".HLV".
std::string MonthFileName(std::string_view dataPath, TDateTime date, TDateTime now);

// The break log's fields, in column order: Year, Month, Day, Hour, BreakType,
// Displayed, Ignored, NaturalBreak.
void AddBreakLogFields(TClusterItems& fields);

struct BreakEvent {
    TDateTime When = 0;         // local date and time of the event
    bool MicroPause = true;     // "MP"; otherwise an exercise break, "EB"
    bool Displayed = false;     // the reminder was shown
    bool Ignored = false;       // the reminder was ignored
    bool NaturalBreak = false;  // the user paused without a reminder
};

// The record text of an event, e.g. "2024|3|15|9|MP|1|0|0|".
std::string BreakLogRecord(const BreakEvent& event);

// Writes a whole log file (replacing it atomically). False with Error on failure.
bool SaveBreakLog(const std::string& path, const std::vector<BreakEvent>& events, std::string& error);

}  // namespace tw
