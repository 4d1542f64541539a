/*
 * These tests check TBreakAnal, which reads the monthly break logs in a data folder and counts
 * displayed, ignored and natural breaks of each kind. It counts by hour for a day, and by day of
 * the month for a week or a month. It then fills a chart sink and a grid sink. FakePage plays the
 * page: it hands the calculator a mode and a date, and it records every series point and grid cell
 * the calculator writes. The fixture writes logs into a temporary folder, either generated from a
 * seed or given record by record, and then runs Calculate and reads the hour or day table.
 * expectedRows recounts generated events on its own terms, so the calculator's rows can be checked
 * against it.
 */
#include "console/analysis/break_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>

#include "breaklog/cluster_list_writer.h"
#include "breaklog/testing/breaklog_generator.h"
#include "lib/dates.h"
#include "lib/files.h"
#include "lib/numbers.h"

namespace tw {
namespace {

// This builds a date with a whole hour. The optional encodes are dereferenced directly, so only
// valid dates may be passed.
TDateTime at(int y, int m, int d, int h = 0) {
    return ComposeDateTime(*TryEncodeDate(y, m, d), *TryEncodeTime(h, 0, 0, 0));
}

struct Point {
    std::string label;
    double value;
    bool operator==(const Point&) const = default;
};

// The fake is the form and both sinks at once, so Chart and Grid return itself, and the tests read
// back exactly what the calculator wrote.
class FakePage : public BreakAnalysisForm, public BreakChartSink, public BreakGridSink {
  public:
    int Mode() const override { return mode; }
    TDateTime SelectedDate() const override { return date; }
    BreakChartSink& Chart() override { return *this; }
    BreakGridSink& Grid() override { return *this; }

    // at() throws for a series number outside 0 to 7, so a stray number fails the test instead of
    // writing somewhere else.
    void ClearSeries(int s) override { series.at(static_cast<size_t>(s)).clear(); }
    void AddPoint(int s, double value, const std::string& label) override {
        series.at(static_cast<size_t>(s)).push_back({label, value});
    }
    void SetRowCount(int count) override {
        // New rows get five empty cells, one per grid column. A smaller count drops rows from the
        // end.
        rows.resize(static_cast<size_t>(count), std::vector<std::string>(5));
    }
    void SetCell(int column, int row, const std::string& text) override {
        rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)) = text;
    }
    void SetFixedRows(int header, int footer) override { fixed = {header, footer}; }

    std::vector<std::string> labels(int s) const {
        std::vector<std::string> out;
        for (const Point& p : series[static_cast<size_t>(s)])
            out.push_back(p.label);
        return out;
    }
    std::vector<double> values(int s) const {
        std::vector<double> out;
        for (const Point& p : series[static_cast<size_t>(s)])
            out.push_back(p.value);
        return out;
    }

    int mode = amDay;
    TDateTime date = 0;
    // There are eight slots, indexed by the bs series constants.
    std::array<std::vector<Point>, 8> series;
    std::vector<std::vector<std::string>> rows;
    // These are the header and footer fixed-row counts from the last SetFixedRows.
    std::pair<int, int> fixed;
};

// The result rows the logs should give, counted here independently of the calculator.
std::vector<std::string> expectedRows(const std::vector<BreakEvent>& events, int mode, TDateTime selected) {
    const AnalysisPeriod period = PeriodBounds(mode, selected);
    std::vector<int> keys;
    // The counts array holds displayed, ignored and natural for micropauses in slots 0 to 2, and
    // for exercise breaks in slots 3 to 5.
    std::map<int, std::array<int, 6>> counts;  // MP displayed, ignored, natural; EB the same
    for (const BreakEvent& e : events) {
        const TDateTime day = DateOf(e.When);
        if (day < period.Start || day > period.End) continue;
        // In a day the key is the hour. In a week or month it is the day of the month, so the week
        // of 28 April gives the keys 28, 29, 30, 1, 2, 3 and 4.
        const int key = mode == amDay ? DecodeTime(e.When).hour : DayOfDate(e.When);
        // Keys keep their first-seen order, not numeric order, so 29 April comes before 2 May.
        if (!counts.count(key)) keys.push_back(key);
        std::array<int, 6>& c = counts[key];
        // Each boolean adds 0 or 1 to its slot.
        const size_t base = e.MicroPause ? 0 : 3;
        c[base] += e.Displayed;
        c[base + 1] += e.Ignored;
        c[base + 2] += e.NaturalBreak;
    }
    std::vector<std::string> rows;
    for (int key : keys) {
        const std::array<int, 6>& c = counts[key];
        // Every key gives two rows, MP then EB, even when one kind has no records there. For
        // example, "EB|2|0|0|0|".
        for (size_t base : {0, 3}) {
            rows.push_back(std::string(base == 0 ? "MP|" : "EB|") + IntToText(key) + "|" +
                           IntToText(c[base]) + "|" + IntToText(c[base + 1]) + "|" + IntToText(c[base + 2]) +
                           "|");
        }
    }
    return rows;
}

class BreakAnalTest : public ::testing::Test {
  protected:
    void SetUp() override { ForceDirs(folder); }

    // The lambdas read folder and now at each call, so a later change to now still reaches the
    // calculator.
    TBreakAnal makeAnal() {
        return TBreakAnal(
            page, [this] { return folder; }, [this] { return now; });
    }
    // With now in June 2024, the generated April and May logs go to month-named files.
    std::vector<BreakEvent> generate(int year, int month, uint64_t seed) {
        BreakLogPlan plan;
        plan.Year = year;
        plan.Month = month;
        plan.Seed = seed;
        std::vector<BreakEvent> events = GenerateBreakMonth(plan);
        std::string error;
        EXPECT_TRUE(SaveBreakLog(MonthFileName(folder, at(year, month, 1), now), events, error)) << error;
        return events;
    }
    // A log with the break log's fields and the given record texts.
    void writeLog(const std::string& name, const std::vector<std::string>& records) {
        // Records below read year, month, day, hour, kind, then displayed, ignored and natural,
        // separated by bars.
        TClusterItems fields;
        AddBreakLogFields(fields);
        std::string error;
        ASSERT_TRUE(SaveClusterListFile(folder + name, kBreakLogDataSetID, fields, records, error)) << error;
    }
    std::vector<std::string> calculate(TBreakAnal& anal, int mode, TDateTime date) {
        page.mode = mode;
        page.date = date;
        // A failed calculation becomes a single "error: " row, so each test compares one vector
        // either way.
        if (!anal.Calculate()) return {"error: " + anal.LastError()};
        // A day is read from the hour table; a week or month from the day table.
        return (mode == amDay ? anal.HourTable() : anal.DayTable()).Records();
    }

    FakePage page;
    std::string folder = GetTempFolder() + "data/";
    // Noon on 15 June 2024, so the logs of earlier months in these tests are past months.
    TDateTime now = at(2024, 6, 15, 12);
};

// Hours outside 0 to 23 give an empty label.
TEST(HourLabel, TwelveHourClockWithLeadingZeros) {
    const std::pair<int, const char*> cases[] = {
        {0, "12:00 AM"},  {1, "01:00 AM"},  {9, "09:00 AM"},  {11, "11:00 AM"}, {12, "12:00 PM"},
        {13, "01:00 PM"}, {22, "10:00 PM"}, {23, "11:00 PM"}, {24, ""},         {-1, ""},
    };
    for (const auto& [hour, label] : cases)
        EXPECT_EQ(TBreakAnal::HourLabel(hour), label) << hour;
}

// Weeks run Sunday to Saturday. Wednesday 1 May gives 28 April to 4 May, and a Sunday starts its
// own week.
TEST(AnalysisPeriod, DayWeekAndMonth) {
    const TDateTime wednesday = at(2024, 5, 1, 15);
    EXPECT_EQ(PeriodBounds(amDay, wednesday).Start, at(2024, 5, 1));
    EXPECT_EQ(PeriodBounds(amDay, wednesday).End, at(2024, 5, 1));
    EXPECT_EQ(PeriodBounds(amWeek, wednesday).Start, at(2024, 4, 28));
    EXPECT_EQ(PeriodBounds(amWeek, wednesday).End, at(2024, 5, 4));
    EXPECT_EQ(PeriodBounds(amWeek, at(2024, 4, 28, 8)).Start, at(2024, 4, 28));
    EXPECT_EQ(PeriodBounds(amMonth, wednesday).Start, at(2024, 5, 1));
    EXPECT_EQ(PeriodBounds(amMonth, wednesday).End, at(2024, 5, 31));
}

// Two seeded months are read through five periods: a day in April, a week across both files, a
// week and a month of April, and the last hour of May.
TEST_F(BreakAnalTest, CountsDayWeekAndMonthOfGeneratedLogs) {
    std::vector<BreakEvent> events = generate(2024, 4, 7);
    const std::vector<BreakEvent> may = generate(2024, 5, 8);
    events.insert(events.end(), may.begin(), may.end());
    TBreakAnal anal = makeAnal();
    const struct {
        int mode;
        TDateTime date;
    } periods[] = {
        {amDay, at(2024, 4, 17, 16)},
        {amWeek, at(2024, 5, 1)},  // Sunday 28 April to Saturday 4 May: both
                                   // files
        {amWeek, at(2024, 4, 10)},
        {amMonth, at(2024, 4, 10)},
        {amMonth, at(2024, 5, 31, 23)},
    };
    for (const auto& p : periods) {
        const std::vector<std::string> expected = expectedRows(events, p.mode, p.date);
        // This guard keeps the comparison from passing on two empty results.
        EXPECT_GT(expected.size(), 4u) << "the generated logs should fill period " << p.mode;
        EXPECT_EQ(calculate(anal, p.mode, p.date), expected) << p.mode << " " << p.date;
        EXPECT_TRUE(anal.HasData());
    }
}

// The records on 27 April and 5 May fall outside the week of 30 April and are skipped.
TEST_F(BreakAnalTest, AWeekAcrossTwoMonthsWalksItsSevenDates) {
    writeLog("MonthBreaks202404.HLV",
             {"2024|4|27|9|MP|1|0|0|", "2024|4|29|9|MP|1|0|0|", "2024|4|29|10|EB|1|1|0|"});
    writeLog("MonthBreaks202405.HLV", {"2024|5|2|9|MP|0|0|1|", "2024|5|5|9|MP|1|0|0|"});
    TBreakAnal anal = makeAnal();
    EXPECT_EQ(calculate(anal, amWeek, at(2024, 4, 30)),
              (std::vector<std::string>{"MP|29|1|0|0|", "EB|29|1|1|0|", "MP|2|0|0|1|", "EB|2|0|0|0|"}));
    anal.FillLineChart();
    // The line chart has one point for each of the seven dates across the month change, with zeros
    // where no record falls.
    const std::vector<std::string> days{"28", "29", "30", "1", "2", "3", "4"};
    for (int s = bsMPRecommended; s <= bsEBNatural; ++s)
        EXPECT_EQ(page.labels(s), days) << s;
    EXPECT_EQ(page.values(bsMPRecommended), (std::vector<double>{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(page.values(bsMPNatural), (std::vector<double>{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(page.values(bsEBIgnored), (std::vector<double>{0, 1, 0, 0, 0, 0, 0}));
    // The month file is chosen by the date's own month, so one week can need two files.
    EXPECT_EQ(anal.MonthFileName(at(2024, 4, 28)), folder + "MonthBreaks202404.HLV");
    EXPECT_EQ(anal.MonthFileName(at(2024, 5, 4)), folder + "MonthBreaks202405.HLV");
}

// With now in April, April's figures come from the current log, not from MonthBreaks202404.HLV.
// That is why the EB counts are zero.
TEST_F(BreakAnalTest, TheCurrentMonthIsReadFromTheCurrentLog) {
    now = at(2024, 4, 20, 11);
    writeLog("CurrentMonthBreaks.HLV", {"2024|4|20|9|MP|1|0|0|"});
    writeLog("MonthBreaks202404.HLV", {"2024|4|20|9|EB|1|0|0|"});
    TBreakAnal anal = makeAnal();
    EXPECT_EQ(anal.MonthFileName(at(2024, 4, 1)), folder + "CurrentMonthBreaks.HLV");
    EXPECT_EQ(calculate(anal, amDay, at(2024, 4, 20)),
              (std::vector<std::string>{"MP|9|1|0|0|", "EB|9|0|0|0|"}));
}

// The record on 6 March is outside the day. The two MP records at 9 add to 2 displayed and 1
// ignored.
TEST_F(BreakAnalTest, TheLineChartHasEveryHourOfTheDay) {
    writeLog("MonthBreaks202403.HLV", {"2024|3|5|9|MP|1|0|0|", "2024|3|5|9|MP|1|1|0|",
                                       "2024|3|5|14|EB|0|0|1|", "2024|3|6|10|MP|1|0|0|"});
    TBreakAnal anal = makeAnal();
    calculate(anal, amDay, at(2024, 3, 5));
    anal.FillLineChart();
    std::vector<std::string> hours;
    for (int h = 0; h < 24; ++h)
        hours.push_back(TBreakAnal::HourLabel(h));
    std::vector<double> mpShown(24, 0), mpIgnored(24, 0), ebNatural(24, 0);
    mpShown[9] = 2;
    mpIgnored[9] = 1;
    ebNatural[14] = 1;
    for (int s = bsMPRecommended; s <= bsEBNatural; ++s)
        EXPECT_EQ(page.labels(s), hours);
    EXPECT_EQ(page.values(bsMPRecommended), mpShown);
    EXPECT_EQ(page.values(bsMPIgnored), mpIgnored);
    EXPECT_EQ(page.values(bsEBNatural), ebNatural);
    EXPECT_EQ(page.values(bsEBRecommended), std::vector<double>(24, 0));
}

// Lower-case "mp" and "XX" count as exercise breaks. The count fields are read as truths: "yes",
// "t", "Y" and -1 each add one, just as 1 does.
TEST_F(BreakAnalTest, OnlyAnUpperCaseMPIsAMicroPause) {
    writeLog("MonthBreaks202403.HLV",
             {"2024|3|5|9|mp|1|0|0|", "2024|3|5|9|MP|yes|t|0|", "2024|3|5|9|XX|-1|0|Y|"});
    TBreakAnal anal = makeAnal();
    EXPECT_EQ(calculate(anal, amDay, at(2024, 3, 5)),
              (std::vector<std::string>{"MP|9|1|1|0|", "EB|9|2|0|1|"}));
}

// Repeated hours are summed, and hours keep the order they first appear in.
TEST_F(BreakAnalTest, RecordsOutOfOrderAreSummedPerHour) {
    writeLog("MonthBreaks202403.HLV", {"2024|3|5|9|MP|1|0|0|", "2024|3|5|14|MP|1|0|0|",
                                       "2024|3|5|9|EB|1|1|0|", "2024|3|5|9|MP|1|0|0|"});
    TBreakAnal anal = makeAnal();
    EXPECT_EQ(calculate(anal, amDay, at(2024, 3, 5)),
              (std::vector<std::string>{"MP|9|2|0|0|", "EB|9|1|1|0|", "MP|14|1|0|0|", "EB|14|0|0|0|"}));
}

// With only exercise breaks chosen, there is one row per hour, plus the header and the total.
TEST_F(BreakAnalTest, TheTableShowsTheChosenKindsAndTheirTotals) {
    writeLog("MonthBreaks202403.HLV",
             {"2024|3|5|9|MP|1|0|0|", "2024|3|5|13|EB|1|1|0|", "2024|3|5|13|EB|0|0|1|"});
    TBreakAnal anal = makeAnal();
    calculate(anal, amDay, at(2024, 3, 5));
    anal.FillTable(false, true);
    EXPECT_EQ(page.rows, (std::vector<std::vector<std::string>>{
                             {"Hour", "", "", "", ""},
                             {"09:00 AM", "Exercise Break", "0", "0", "0"},
                             {"01:00 PM", "Exercise Break", "1", "1", "1"},
                             {"Total", "", "1", "1", "1"},
                         }));
    EXPECT_EQ(page.fixed, std::make_pair(1, 1));
    // With both kinds there are two keys times two kinds, plus the header and total: 6 rows. The
    // total adds both kinds: 2, 1, 1.
    anal.FillTable(true, true);
    EXPECT_EQ(page.rows.size(), 6u);
    EXPECT_EQ(page.rows[1], (std::vector<std::string>{"09:00 AM", "Micropause", "1", "0", "0"}));
    EXPECT_EQ(page.rows[5], (std::vector<std::string>{"Total", "", "2", "1", "1"}));

    // In month mode the first header cell reads "Day", and rows are days that have records.
    calculate(anal, amMonth, at(2024, 3, 5));
    anal.FillTable(true, false);
    EXPECT_EQ(page.rows, (std::vector<std::vector<std::string>>{
                             {"Day", "", "", "", ""},
                             {"5", "Micropause", "1", "0", "0"},
                             {"Total", "", "1", "0", "0"},
                         }));
}

// The bar chart sums each kind over the whole month into three labelled points. For example, MP
// recommended is 1 on the 5th plus 1 on the 7th, which is 2.
TEST_F(BreakAnalTest, TheBarChartSumsEachKind) {
    writeLog("MonthBreaks202403.HLV", {"2024|3|5|9|MP|1|0|0|", "2024|3|6|13|EB|1|1|0|",
                                       "2024|3|7|13|MP|0|0|1|", "2024|3|7|13|MP|1|1|0|"});
    TBreakAnal anal = makeAnal();
    calculate(anal, amMonth, at(2024, 3, 5));
    anal.FillBarChart();
    const std::vector<Point> mp{{"Recommended Breaks", 2}, {"Ignored Breaks", 1}, {"Natural Breaks", 1}};
    const std::vector<Point> eb{{"Recommended Breaks", 1}, {"Ignored Breaks", 1}, {"Natural Breaks", 0}};
    EXPECT_EQ(page.series[bsMPBar], mp);
    EXPECT_EQ(page.series[bsEBBar], eb);
}

// A period with no logs counts as no data rather than failing.
TEST_F(BreakAnalTest, WithoutLogsEverythingIsZero) {
    TBreakAnal anal = makeAnal();
    EXPECT_FALSE(anal.HasData());
    EXPECT_EQ(calculate(anal, amMonth, at(2024, 2, 10)), std::vector<std::string>{});
    EXPECT_FALSE(anal.HasData());
    anal.FillLineChart();
    // February 2024 has 29 days, so the line chart still has 29 zero points.
    EXPECT_EQ(page.values(bsMPRecommended), std::vector<double>(29, 0));
    EXPECT_EQ(page.labels(bsEBNatural).back(), "29");
    anal.FillBarChart();
    EXPECT_EQ(page.values(bsEBBar), (std::vector<double>{0, 0, 0}));
    anal.FillTable(true, true);
    // The table keeps its header and a zero total row.
    EXPECT_EQ(page.rows,
              (std::vector<std::vector<std::string>>{{"Day", "", "", "", ""}, {"Total", "", "0", "0", "0"}}));
}

// Each damage stops Calculate with a message naming the file, and the rows of the
// previous calculation stay.
TEST_F(BreakAnalTest, AFailedCalculationKeepsThePreviousRows) {
    const std::string path = folder + "MonthBreaks202403.HLV";
    writeLog("MonthBreaks202403.HLV", {"2024|3|5|9|MP|1|0|0|"});
    TBreakAnal anal = makeAnal();
    const std::vector<std::string> good{"MP|9|1|0|0|", "EB|9|0|0|0|"};
    ASSERT_EQ(calculate(anal, amDay, at(2024, 3, 5)), good);

    // The damages are an hour out of range, 30 February, and a year that is not a number. Records
    // are counted from 1.
    const struct {
        std::vector<std::string> records;
        std::string error;
    } damages[] = {
        {{"2024|3|5|9|MP|1|0|0|", "2024|3|5|24|MP|1|0|0|"},
         path + ": record 2: Hour 24 is not an hour of the day (0 to 23)"},
        {{"2024|3|5|-1|MP|1|0|0|"}, path + ": record 1: Hour -1 is not an hour of the day (0 to 23)"},
        {{"2024|3|5|9|MP|1|0|0|", "2024|2|30|9|MP|1|0|0|"},
         path + ": record 2: Invalid argument to date encode"},
        {{"x|3|5|9|MP|1|0|0|"}, path + ": record 1: Invalid argument to date encode"},
    };
    for (const auto& damage : damages) {
        writeLog("MonthBreaks202403.HLV", damage.records);
        EXPECT_EQ(calculate(anal, amDay, at(2024, 3, 5)), std::vector<std::string>{"error: " + damage.error});
        EXPECT_EQ(anal.HourTable().Records(), good);
    }

    // A file of a few bytes that do not read as a log gives a stream read error that names the
    // file but no record.
    std::ofstream(path, std::ios::binary) << std::string("\x06\x04RQCL\x02\x01\x02", 9);
    EXPECT_EQ(calculate(anal, amDay, at(2024, 3, 5)),
              std::vector<std::string>{"error: " + path + ": Stream read error"});
    EXPECT_EQ(anal.HourTable().Records(), good);

    // A log written without the Hour field fails because the field is not found.
    TClusterItems fields;
    for (const char* name : {"Year", "Month", "Day", "BreakType", "Displayed", "Ignored", "NaturalBreak"}) {
        fields.AddFieldDef(name, ftString, 0, false, false);
    }
    std::string error;
    ASSERT_TRUE(SaveClusterListFile(path, "", fields, {"2024|3|5|MP|1|0|0|"}, error));
    EXPECT_EQ(calculate(anal, amDay, at(2024, 3, 5)),
              std::vector<std::string>{"error: " + path + ": Field Hour not found"});
    EXPECT_EQ(anal.HourTable().Records(), good);
}

}  // namespace
}  // namespace tw
