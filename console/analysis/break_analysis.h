#pragma once

#include <memory>
#include <string>

#include "breaklog/break_log.h"
#include "breaklog/cluster_list.h"
#include "console/analysis/break_analysis_sinks.h"

// The break analysis calculator: turns the monthly break logs into counts of
// recommended, ignored and natural breaks per hour of a day or per day of a week
// or month, separately for micro-pauses and exercise breaks, and fills the page's
// charts and table from them.
namespace tw {

struct BreakCounts {
    int EBIgnored = 0;
    int MPIgnored = 0;
    int EBDisplayed = 0;
    int MPDisplayed = 0;
    int EBNatural = 0;
    int MPNatural = 0;
};

// The first and last day (at midnight) a mode covers around Date: the day itself;
// Sunday to Saturday of its week; the first to the last of its month.
struct AnalysisPeriod {
    TDateTime Start = 0;
    TDateTime End = 0;
};
AnalysisPeriod PeriodBounds(int mode, TDateTime date);

class TBreakAnal {
  public:
    // Form: the page whose Mode and SelectedDate are read and whose chart and grid
    // are filled. DataPath gives the folder of the logs each time one is named.
    TBreakAnal(BreakAnalysisForm& form, DataPathSource dataPath, Clock clock = Now);

    // Recounts the mode's table from the logs of the months the period touches.
    // On failure (a log that does not load, a missing field, a record with no valid
    // date or hour) the table keeps its previous rows and LastError says why,
    // naming the file.
    bool Calculate();
    const std::string& LastError() const { return error_; }

    // The mode's table has at least one row.
    bool HasData();

    void FillBarChart();
    void FillLineChart();
    void FillTable(bool showMP, bool showEB);

    // "12:00 AM", "01:00 AM" ... "12:00 PM" ... "11:00 PM"; empty outside 0..23.
    static std::string HourLabel(int hour);
    std::string MonthFileName(TDateTime date) const;

    // Rows per hour (day period) and per day (week and month periods).
    TClusterList& HourTable() { return *hourTable_; }
    TClusterList& DayTable() { return *dayTable_; }

  private:
    class Tally;

    int mode() const;
    TClusterList& modeTable() { return mode() == amDay ? *hourTable_ : *dayTable_; }
    bool readMonthFile(const std::string& path, const AnalysisPeriod& period, Tally& tally);
    Tally tallyModeTable();

    BreakAnalysisForm& form_;
    DataPathSource dataPath_;
    Clock clock_;
    std::unique_ptr<TClusterList> hourTable_;
    std::unique_ptr<TClusterList> dayTable_;
    // The log being read. Every calculation loads it from disk again; keeping the
    // table only lets the next load reuse its memory instead of having the
    // allocator hand a month of records back to the system and fault it in again.
    TClusterList log_;
    std::string error_;
};

}  // namespace tw
