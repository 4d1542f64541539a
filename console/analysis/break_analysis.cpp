/*
 * Counts breaks for the analysis page. Calculate takes the period from the form's mode and date
 * and reads the one or two monthly logs that period touches into a Tally, keyed by hour in day
 * mode or by day of month otherwise. It then swaps a freshly built result table into the mode's
 * slot. The fill methods read that table back, directly or through tallyModeTable, to feed the
 * form's chart and grid. The mode is read from the form again on every call, so a mode change
 * between Calculate and a fill reads the other table.
 */
#include "console/analysis/break_analysis.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <vector>

#include "lib/dates.h"
#include "lib/numbers.h"
#include "lib/strings.h"

namespace tw {
namespace {

// Columns of both result tables; the key is the hour or the day.
enum ResultColumn : int { rcBreakType = 0, rcKey = 1, rcDisplayed = 2, rcIgnored = 3, rcNaturalBreak = 4 };

// Field order must match ResultColumn, because Calculate, tallyModeTable and FillTable address
// fields by those indexes. Displayed, Ignored and NaturalBreak must also stay consecutive.
std::unique_ptr<TClusterList> newResultTable(bool perHour) {
    auto table = std::make_unique<TClusterList>();
    TClusterItems& fields = table->FieldDefs();
    fields.AddFieldDef("BreakType", ftString, 2, false, false);
    if (perHour) {
        fields.AddFieldDef("Hour", ftInteger, 10, false, false);
    } else {
        fields.AddFieldDef("Day", ftDateTime, 10, false, false);
    }
    for (const char* name : {"Displayed", "Ignored", "NaturalBreak"}) {
        fields.AddFieldDef(name, ftInteger, 10, false, false);
    }
    return table;
}

// Any stat failure counts as absent, and readMonthFile treats an absent log as a month with no
// records.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Checks the range before narrowing, so a year beyond int is rejected as an invalid date instead
// of wrapping to some other year.
std::optional<TDateTime> dateOf(int64_t year, int64_t month, int64_t day) {
    const auto fits = [](int64_t value) {
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    };
    if (!fits(year) || !fits(month) || !fits(day)) return std::nullopt;
    return TryEncodeDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

}  // namespace

// Counts per key (hour 0..23 or day 1..31), summed however the records are
// ordered, with the keys in the order they first appear.
class TBreakAnal::Tally {
  public:
    // 32 slots hold hours 0 to 23 and days 1 to 31; slot 0 is unused for days.
    static constexpr int kKeys = 32;

    // The key must be 0 to 31. readMonthFile passes only checked hours or the days of valid dates,
    // and tallyModeTable filters its keys first.
    BreakCounts& At(int key) {
        if (!seen_[static_cast<size_t>(key)]) {
            seen_[static_cast<size_t>(key)] = true;
            order_.push_back(key);
        }
        return counts_[static_cast<size_t>(key)];
    }
    // Zero counts for a key that never appeared.
    const BreakCounts& Counts(int key) const { return counts_[static_cast<size_t>(key)]; }
    // First-appearance order, which becomes the row order of Calculate's table.
    const std::vector<int>& Keys() const { return order_; }

  private:
    std::array<BreakCounts, kKeys> counts_{};
    std::array<bool, kKeys> seen_{};
    std::vector<int> order_;
};

// Every bound is taken from the date part only. The week runs six days from PreviousWeekday(1,
// day), falling back to plain addition if AddDays gives nothing. Any mode other than day or week
// gets the month.
AnalysisPeriod PeriodBounds(int mode, TDateTime date) {
    const TDateTime day = DateOf(date);
    switch (mode) {
        case amDay:
            return {day, day};
        case amWeek: {
            const TDateTime sunday = PreviousWeekday(1, day);
            return {sunday, AddDays(6, sunday).value_or(sunday + 6)};
        }
        default:
            return {StartOfMonth(day), EndOfMonth(day)};
    }
}

// Both result tables exist from the start, so HourTable, DayTable and the fill methods work before
// any Calculate.
TBreakAnal::TBreakAnal(BreakAnalysisForm& form, DataPathSource dataPath, Clock clock)
    : form_(form),
      dataPath_(std::move(dataPath)),
      clock_(std::move(clock)),
      hourTable_(newResultTable(true)),
      dayTable_(newResultTable(false)) {}

// Unknown modes are read as month, the same as the default of PeriodBounds.
int TBreakAnal::mode() const {
    const int mode = form_.Mode();
    return mode == amDay || mode == amWeek ? mode : amMonth;
}

// With no data path the folder part is empty.
std::string TBreakAnal::MonthFileName(TDateTime date) const {
    return tw::MonthFileName(dataPath_ ? dataPath_() : std::string(), date, clock_());
}

// Adds one log's in-period records to Tally. A log that does not exist adds nothing and is not an
// error.
bool TBreakAnal::readMonthFile(const std::string& path, const AnalysisPeriod& period, Tally& tally) {
    if (!fileExists(path)) return true;
    TClusterList& log = log_;
    if (!log.LoadFromFile(path)) {
        error_ = log.LastError().Message;
        return false;
    }
    if (log.RecordCount() <= 0) return true;
    enum LogField { lfYear, lfMonth, lfDay, lfHour, lfBreakType, lfDisplayed, lfIgnored, lfNatural, lfCount };
    const std::array<const char*, lfCount> names{"Year",      "Month",     "Day",     "Hour",
                                                 "BreakType", "Displayed", "Ignored", "NaturalBreak"};
    // Each field's column; 0 (an empty value) for a definition that points nowhere.
    std::array<size_t, lfCount> columns{};
    size_t columnCount = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const TClusterItem* field = log.FindField(names[i]);
        if (!field) {
            error_ = path + ": Field " + names[i] + " not found";
            return false;
        }
        // Columns are shifted by one so that slot 0 of values stays an empty view for fields whose
        // value definition points nowhere.
        columns[i] = field->ValueDefinition() ? static_cast<size_t>(field->FieldIndex) + 1 : 0;
        columnCount = std::max(columnCount, columns[i]);
    }
    // Splitting each record once reads the same values as eight field reads would.
    std::vector<std::string_view> values(columnCount + 1);
    const auto value = [&](LogField field) { return values[columns[field]]; };
    const auto yes = [&](LogField field) { return IsTrueText(value(field)) ? 1 : 0; };
    int recordNumber = 0;
    for (const std::string& record : log.Records()) {
        ++recordNumber;
        SplitRecord(record, std::span(values).subspan(1));
        // Read once and used twice: for the date and as the tally key outside day mode.
        const int64_t dayOfMonth = StrToInt64OrZero(value(lfDay));
        const std::optional<TDateTime> date =
            dateOf(StrToInt64OrZero(value(lfYear)), StrToInt64OrZero(value(lfMonth)), dayOfMonth);
        if (!date) {
            error_ = path + ": record " + IntToText(recordNumber) + ": Invalid argument to date encode";
            return false;
        }
        const int64_t hour = StrToInt64OrZero(value(lfHour));
        if (hour < 0 || hour > 23) {
            error_ = path + ": record " + IntToText(recordNumber) + ": Hour " + IntToText(hour) +
                     " is not an hour of the day (0 to 23)";
            return false;
        }
        // Skipped only after the checks above, so an invalid record anywhere in the file fails the
        // whole calculation, even one outside the period.
        if (*date < period.Start || *date > period.End) continue;
        // Within a week that spans two months the day numbers still differ (30, 31, 1, 2...), so
        // no two days share a key.
        BreakCounts& counts = tally.At(static_cast<int>(mode() == amDay ? hour : dayOfMonth));
        // The log's own field types do not matter: every value is read as text.
        if (value(lfBreakType) == "MP") {
            counts.MPIgnored += yes(lfIgnored);
            counts.MPDisplayed += yes(lfDisplayed);
            counts.MPNatural += yes(lfNatural);
        } else {
            counts.EBIgnored += yes(lfIgnored);
            counts.EBDisplayed += yes(lfDisplayed);
            counts.EBNatural += yes(lfNatural);
        }
    }
    return true;
}

// A week from March 31 to April 6 reads both the March and the April log; a day or a month reads
// one.
bool TBreakAnal::Calculate() {
    const AnalysisPeriod period = PeriodBounds(mode(), form_.SelectedDate());
    const std::string startFile = MonthFileName(period.Start);
    const std::string endFile = MonthFileName(period.End);
    Tally tally;
    if (!readMonthFile(startFile, period, tally)) return false;
    // Reading the same file twice would count its records twice, hence the comparison.
    if (endFile != startFile && !readMonthFile(endFile, period, tally)) return false;

    // The new rows go into a new table, so a failure above leaves the old ones shown.
    std::unique_ptr<TClusterList> table = newResultTable(mode() == amDay);
    // The table is opened before rows are appended.
    table->Open();
    TClusterItems& fields = table->FieldDefs();
    const auto addRow = [&](const char* breakType, int key, int displayed, int ignored, int natural) {
        table->Append();
        fields[rcBreakType].SetAsString(breakType);
        fields[rcKey].SetAsInteger(key);
        fields[rcDisplayed].SetAsInteger(displayed);
        fields[rcIgnored].SetAsInteger(ignored);
        fields[rcNaturalBreak].SetAsInteger(natural);
        table->Post();
    };
    for (int key : tally.Keys()) {
        const BreakCounts& counts = tally.Counts(key);
        addRow("MP", key, counts.MPDisplayed, counts.MPIgnored, counts.MPNatural);
        addRow("EB", key, counts.EBDisplayed, counts.EBIgnored, counts.EBNatural);
    }
    // Rewinds the cursor so the table is read from its first row.
    table->First();
    (mode() == amDay ? hourTable_ : dayTable_).swap(table);
    // LastError is cleared only on success.
    error_.clear();
    return true;
}

bool TBreakAnal::HasData() {
    return modeTable().RecordCount() >= 1;
}

// Rebuilds per-key counts from the mode's table, summing rows that share a key. Keys outside 0 to
// 31 are dropped so Tally's arrays are never indexed out of range.
TBreakAnal::Tally TBreakAnal::tallyModeTable() {
    Tally tally;
    TClusterList& table = modeTable();
    TClusterItems& fields = table.FieldDefs();
    for (table.Open(); !table.Eof(); table.Next()) {
        const int64_t key = fields[rcKey].AsInteger();
        if (key < 0 || key >= Tally::kKeys) continue;
        BreakCounts& counts = tally.At(static_cast<int>(key));
        const int displayed = static_cast<int>(fields[rcDisplayed].AsInteger());
        const int ignored = static_cast<int>(fields[rcIgnored].AsInteger());
        const int natural = static_cast<int>(fields[rcNaturalBreak].AsInteger());
        if (fields[rcBreakType].AsString() == "MP") {
            counts.MPDisplayed += displayed;
            counts.MPIgnored += ignored;
            counts.MPNatural += natural;
        } else {
            counts.EBDisplayed += displayed;
            counts.EBIgnored += ignored;
            counts.EBNatural += natural;
        }
    }
    return tally;
}

// Both bar series are filled whatever kinds the page shows, each with three totals taken over
// every key.
void TBreakAnal::FillBarChart() {
    BreakChartSink& chart = form_.Chart();
    chart.ClearSeries(bsMPBar);
    chart.ClearSeries(bsEBBar);
    const Tally tally = tallyModeTable();
    BreakCounts sum;
    for (int key : tally.Keys()) {
        const BreakCounts& counts = tally.Counts(key);
        sum.MPDisplayed += counts.MPDisplayed;
        sum.MPIgnored += counts.MPIgnored;
        sum.MPNatural += counts.MPNatural;
        sum.EBDisplayed += counts.EBDisplayed;
        sum.EBIgnored += counts.EBIgnored;
        sum.EBNatural += counts.EBNatural;
    }
    chart.AddPoint(bsMPBar, sum.MPDisplayed, "Recommended Breaks");
    chart.AddPoint(bsMPBar, sum.MPIgnored, "Ignored Breaks");
    chart.AddPoint(bsMPBar, sum.MPNatural, "Natural Breaks");
    chart.AddPoint(bsEBBar, sum.EBDisplayed, "Recommended Breaks");
    chart.AddPoint(bsEBBar, sum.EBIgnored, "Ignored Breaks");
    chart.AddPoint(bsEBBar, sum.EBNatural, "Natural Breaks");
}

// Each of the six line series gets one point per hour or per day of the period; keys with no rows
// are drawn as zero.
void TBreakAnal::FillLineChart() {
    BreakChartSink& chart = form_.Chart();
    for (int series = bsMPRecommended; series <= bsEBNatural; ++series)
        chart.ClearSeries(series);
    const Tally tally = tallyModeTable();
    const auto addPoints = [&chart, &tally](int key, const std::string& label) {
        const BreakCounts& counts = tally.Counts(key);
        chart.AddPoint(bsMPRecommended, counts.MPDisplayed, label);
        chart.AddPoint(bsMPIgnored, counts.MPIgnored, label);
        chart.AddPoint(bsMPNatural, counts.MPNatural, label);
        chart.AddPoint(bsEBRecommended, counts.EBDisplayed, label);
        chart.AddPoint(bsEBIgnored, counts.EBIgnored, label);
        chart.AddPoint(bsEBNatural, counts.EBNatural, label);
    };
    if (mode() == amDay) {
        for (int hour = 0; hour < 24; ++hour)
            addPoints(hour, HourLabel(hour));
        return;
    }
    // Walking the real dates keeps a week that spans two months whole: 28, 29, 30, 1, 2, ...
    const AnalysisPeriod period = PeriodBounds(mode(), form_.SelectedDate());
    // One day per step, starting from the period's midnight start, so a week from March 31 is
    // labelled 31, 1, 2... 6.
    for (TDateTime date = period.Start; date <= period.End; date += 1) {
        const int day = DayOfDate(date);
        addPoints(day, IntToText(day));
    }
}

// Shrinking to one row first drops the previous rows; the rows regrown below start empty. Only
// column 0 of the header row is written here. Totals cover just the rows shown: with 3 shown rows
// the total row is 4 and the count is 5.
void TBreakAnal::FillTable(bool showMP, bool showEB) {
    BreakGridSink& grid = form_.Grid();
    grid.SetRowCount(1);
    grid.SetCell(0, 0, mode() == amDay ? "Hour" : "Day");
    std::vector<std::array<std::string, 5>> rows;
    std::array<int64_t, 3> totals{};
    TClusterList& table = modeTable();
    TClusterItems& fields = table.FieldDefs();
    for (table.Open(); !table.Eof(); table.Next()) {
        const std::string breakType = fields[rcBreakType].AsString();
        if (!((breakType == "EB" && showEB) || (breakType == "MP" && showMP))) continue;
        const int64_t key = fields[rcKey].AsInteger();
        std::array<std::string, 5>& row = rows.emplace_back();
        row[0] = mode() == amDay ? HourLabel(static_cast<int>(key)) : IntToText(key);
        row[1] = breakType == "EB" ? "Exercise Break" : "Micropause";
        for (int i = 0; i < 3; ++i) {
            // rcDisplayed + i walks Displayed, Ignored and NaturalBreak, so these three columns
            // must stay adjacent and in this order.
            const int64_t value = fields[rcDisplayed + i].AsInteger();
            row[static_cast<size_t>(2 + i)] = IntToText(value);
            totals[static_cast<size_t>(i)] += value;
        }
    }
    const int totalRow = static_cast<int>(rows.size()) + 1;
    grid.SetRowCount(totalRow + 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            grid.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
        }
    }
    grid.SetCell(0, totalRow, "Total");
    grid.SetCell(1, totalRow, "");
    for (int i = 0; i < 3; ++i)
        grid.SetCell(2 + i, totalRow, IntToText(totals[static_cast<size_t>(i)]));
    grid.SetFixedRows(1, 1);
}

// Hours 0 and 12 are special cases because hour % 12 would print "00"; 13 gives "01:00 PM".
std::string TBreakAnal::HourLabel(int hour) {
    if (hour < 0 || hour > 23) return {};
    if (hour == 0) return "12:00 AM";
    if (hour == 12) return "12:00 PM";
    char label[16];
    std::snprintf(label, sizeof label, "%02d:00 %s", hour % 12, hour < 12 ? "AM" : "PM");
    return label;
}

}  // namespace tw
