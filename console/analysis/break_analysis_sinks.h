#pragma once

#include <string>

#include "lib/date_time.h"

// What the break analysis calculator needs of the page that shows its results:
// the chosen period, a chart and a grid. The page implements these over its Qt
// chart and table; tests implement them over plain lists.
namespace tw {

// The chart's series, in the page's order.
enum BreakSeries : int {
    bsMPBar = 0,
    bsEBBar = 1,
    bsMPRecommended = 2,
    bsMPIgnored = 3,
    bsMPNatural = 4,
    bsEBRecommended = 5,
    bsEBIgnored = 6,
    bsEBNatural = 7,
};

class BreakChartSink {
  public:
    virtual ~BreakChartSink() = default;
    virtual void ClearSeries(int series) = 0;
    // Appends a point at Label, drawn in the series' own colour.
    virtual void AddPoint(int series, double value, const std::string& label) = 0;
};

class BreakGridSink {
  public:
    virtual ~BreakGridSink() = default;
    // Rows beyond the count are dropped; new rows start empty.
    virtual void SetRowCount(int rows) = 0;
    virtual void SetCell(int column, int row, const std::string& text) = 0;
    // Fixed rows at the top (the header) and at the bottom (the total row).
    virtual void SetFixedRows(int header, int footer) = 0;
};

// Periods: 0 one day per hour, 1 one week per day, 2 one month per day.
enum AnalysisMode : int { amDay = 0, amWeek = 1, amMonth = 2 };

class BreakAnalysisForm {
  public:
    virtual ~BreakAnalysisForm() = default;
    virtual int Mode() const = 0;
    virtual TDateTime SelectedDate() const = 0;
    virtual BreakChartSink& Chart() = 0;
    virtual BreakGridSink& Grid() = 0;
};

}  // namespace tw
