// The Break Analysis page as a widget over real log files: the first show, the
// toolbar's rules, a generated month's figures in chart and table, a log that
// cannot be read, and the page's place in the console.
#include "console/analysispage/break_analysis_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLegend>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <array>
#include <fstream>
#include <map>

#include "console/analysis/analysis_choices.h"
#include "console/analysispage/break_chart.h"
#include "console/analysispage/break_grid.h"
#include "console/analysispage/tests/analysis_page_fixture.h"
#include "lib/dates.h"
#include "lib/numbers.h"
#include "lib/widgets/multi_column_controls.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What a list of break events holds, counted here from the events themselves.
struct Counts {
    std::array<int, 6> total{};               // MP displayed, ignored, natural; EB the same
    std::map<int, std::array<int, 6>> byDay;  // the same per day of the month

    // Each event adds its three flags, as 0 or 1, to the half that MicroPause chooses. For
    // example, an exercise break that is both displayed and natural adds 1 to total[3] and
    // total[5] and to the same slots of its day.
    explicit Counts(const std::vector<BreakEvent>& events) {
        for (const BreakEvent& event : events) {
            const size_t base = event.MicroPause ? 0 : 3;
            // operator[] creates a zeroed array on a day's first event, so byDay holds only the
            // days that have events. As an ordered map it yields them in ascending order, the
            // order in which the grid rows are checked.
            std::array<int, 6>& day = byDay[DayOfDate(event.When)];
            const int values[] = {event.Displayed, event.Ignored, event.NaturalBreak};
            for (size_t i = 0; i < 3; ++i) {
                total[base + i] += values[i];
                day[base + i] += values[i];
            }
        }
    }
};

// Drops the labels so that a series can be compared with a plain vector of numbers.
std::vector<double> valuesOf(const std::vector<TBreakChart::Point>& points) {
    std::vector<double> values;
    for (const TBreakChart::Point& point : points)
        values.push_back(point.value);
    return values;
}

std::string titleOf(const TBreakChart& chart) {
    return chart.title().toStdString();
}

TEST_F(AnalysisPageTest, TheFirstShowChartsTheCurrentDayInBarsForBothKinds) {
    TfrmBreakAnalysis& page = show();
    EXPECT_TRUE(page.Initialised());
    EXPECT_TRUE(page.Calculated());
    EXPECT_EQ(combo("cboPeriod")->Text(), "Current Day");
    EXPECT_EQ(page.Mode(), amDay);
    EXPECT_EQ(DateOf(page.SelectedDate()), Today());
    EXPECT_TRUE(button("btnBarGraph")->isChecked());
    EXPECT_FALSE(button("btnLineGraph")->isChecked());
    EXPECT_TRUE(button("btnMicropauses")->isChecked());
    EXPECT_TRUE(button("btnExercises")->isChecked());
    EXPECT_THAT(page.ChartReport().ActiveSeries(), ElementsAre(bsMPBar, bsEBBar));
    EXPECT_FALSE(page.ChartReport().legend()->isVisible());
    // The title is matched exactly, including the two spaces before "for" and the space at the
    // end.
    EXPECT_EQ(titleOf(page.ChartReport()), "Micropauses and Exercise Breaks  for Current Day ");
    EXPECT_TRUE(page.findChild<QDateEdit*>("cboSelectDay")->isHidden());
    EXPECT_TRUE(combo("cboSelectMonth")->isHidden());
    // No log yet: three zero bars a kind, and nothing to print.
    EXPECT_EQ(valuesOf(page.ChartReport().Points(bsMPBar)), (std::vector<double>{0, 0, 0}));
    // HasData being false is what makes Print offer nothing for an empty period.
    EXPECT_FALSE(page.Anal()->HasData());
    EXPECT_TRUE(shown.empty());

    // The period list and the month list: this month first, then the eleven before.
    QStringList periods;
    const QComboBox* periodList = combo("cboPeriod");
    for (int i = 0; i < periodList->count(); ++i)
        periods << periodList->itemText(i);
    EXPECT_EQ(periods, QStringList({"Current Day", "Current Week", "Current Month", "Selected Day",
                                    "Selected Month"}));
    EXPECT_EQ(combo("cboSelectMonth")->count(), 12);
    // The month list's first item is the current month, written as its name, a space and the year.
    EXPECT_EQ(combo("cboSelectMonth")->Text(),
              MonthName(MonthOfDate(Now())) + " " + IntToText(YearOfDate(Now())));
}

TEST_F(AnalysisPageTest, AtLeastOneKindOfBreakStaysChosen) {
    TfrmBreakAnalysis& page = show();
    const struct {
        const char* click;
        bool mpAfter;
        bool ebAfter;
        std::vector<int> bars;
        const char* title;
    } steps[] = {
        {"btnMicropauses", false, true, {bsEBBar}, "Exercise Breaks  for Current Day "},
        {"btnExercises", true, false, {bsMPBar}, "Micropauses  for Current Day "},  // the other comes back
        {"btnMicropauses", false, true, {bsEBBar}, "Exercise Breaks  for Current Day "},
        {"btnMicropauses",
         true,
         true,
         {bsMPBar, bsEBBar},
         "Micropauses and Exercise Breaks  for Current Day "},
    };
    // Each step clicks one kind's button, then checks both buttons, the bar series and the title.
    // Unchecking the only kind still chosen rechecks the other, so a chart never has no kind.
    for (const auto& step : steps) {
        button(step.click)->click();
        EXPECT_EQ(button("btnMicropauses")->isChecked(), step.mpAfter) << step.click;
        EXPECT_EQ(button("btnExercises")->isChecked(), step.ebAfter) << step.click;
        EXPECT_EQ(page.ChartReport().ActiveSeries(), step.bars) << step.click;
        EXPECT_EQ(titleOf(page.ChartReport()), step.title);
    }
}

TEST_F(AnalysisPageTest, TheChartButtonsStayDownAndRestOnTheTable) {
    // Unlike the kind buttons, a chart button that is already down stays down when clicked again.
    TfrmBreakAnalysis& page = show();
    button("btnLineGraph")->click();
    button("btnLineGraph")->click();  // a second click leaves the line chart
    EXPECT_TRUE(button("btnLineGraph")->isChecked());
    EXPECT_FALSE(button("btnBarGraph")->isChecked());
    EXPECT_THAT(page.ChartReport().ActiveSeries(), ElementsAre(bsMPRecommended, bsMPIgnored, bsMPNatural,
                                                               bsEBRecommended, bsEBIgnored, bsEBNatural));
    EXPECT_TRUE(page.ChartReport().legend()->isVisible());
    EXPECT_EQ(page.ChartReport().Points(bsMPRecommended).size(), 24u);  // every hour, zeros too

    auto* tabs = page.findChild<QTabWidget*>("pcAnalysis");
    // Index 1 is the table tab. While it shows, both chart buttons are disabled. Back on the chart
    // tab they are enabled again, and the line chart is still the one chosen.
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(button("btnBarGraph")->isEnabled());
    EXPECT_FALSE(button("btnLineGraph")->isEnabled());
    // Cell(column, row) counts the header as row 0 and the totals as the last row.
    EXPECT_EQ(page.GridReport().Cell(0, 0), "Hour");
    EXPECT_EQ(page.GridReport().Cell(0, page.GridReport().RowCount() - 1), "Total");
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(button("btnBarGraph")->isEnabled());
    EXPECT_TRUE(button("btnLineGraph")->isEnabled());
    EXPECT_TRUE(button("btnLineGraph")->isChecked());
}

TEST_F(AnalysisPageTest, AGeneratedMonthShowsItsCountsInChartAndTable) {
    const TDateTime month = monthsAgo(1);
    const std::vector<BreakEvent> events = saveMonth(month, 11);
    const Counts counts(events);
    // More than ten days with events ensures that the table checks below run over many rows.
    ASSERT_GT(counts.byDay.size(), 10u);
    TfrmBreakAnalysis& page = show();
    // Item 1 of the month list is the month before this one, the month just written.
    chooseMonth(1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(page.Mode(), amMonth);
    // SelectedDate is the first day of the chosen month, which is exactly what monthsAgo returns.
    EXPECT_EQ(page.SelectedDate(), month);
    EXPECT_FALSE(combo("cboSelectMonth")->isHidden());
    const std::string monthText = MonthName(MonthOfDate(month)) + " " + IntToText(YearOfDate(month));
    EXPECT_EQ(titleOf(page.ChartReport()),
              "Micropauses and Exercise Breaks  for Selected Month " + monthText);

    const TBreakChart& chart = page.ChartReport();
    const auto& t = counts.total;
    // In bar mode each kind has three bars (displayed, ignored, natural), each equal to its
    // whole-month total.
    EXPECT_EQ(valuesOf(chart.Points(bsMPBar)),
              (std::vector<double>{double(t[0]), double(t[1]), double(t[2])}));
    EXPECT_EQ(valuesOf(chart.Points(bsEBBar)),
              (std::vector<double>{double(t[3]), double(t[4]), double(t[5])}));

    button("btnLineGraph")->click();
    // In line mode each series has one point per calendar day, labelled with the day number, and
    // days without events are 0.
    const int days = DaysInMonthOf(MonthOfDate(month), YearOfDate(month));
    for (int series = bsMPRecommended; series <= bsEBNatural; ++series) {
        const std::vector<TBreakChart::Point>& points = chart.Points(series);
        ASSERT_EQ(points.size(), size_t(days)) << series;
        for (int day = 1; day <= days; ++day) {
            const auto found = counts.byDay.find(day);
            const int expected =
                found == counts.byDay.end() ? 0 : found->second[size_t(series - bsMPRecommended)];
            EXPECT_EQ(points[size_t(day - 1)].label, IntToText(day));
            EXPECT_EQ(points[size_t(day - 1)].value, expected) << "series " << series << " day " << day;
        }
    }

    page.findChild<QTabWidget*>("pcAnalysis")->setCurrentIndex(1);
    const TBreakGrid& grid = page.GridReport();
    // The table has two rows per day with events plus a header and a total row; for example, 20
    // such days give 42 rows. Days without events get no rows.
    ASSERT_EQ(grid.RowCount(), int(counts.byDay.size()) * 2 + 2);
    EXPECT_EQ(grid.Cell(0, 0), "Day");
    int row = 1;
    for (const auto& [day, values] : counts.byDay) {
        // Each day's micropause row comes before its exercise-break row.
        for (const size_t base : {size_t(0), size_t(3)}) {
            EXPECT_THAT((std::vector<std::string>{grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row),
                                                  grid.Cell(3, row), grid.Cell(4, row)}),
                        ElementsAre(IntToText(day), base == 0 ? "Micropause" : "Exercise Break",
                                    IntToText(values[base]), IntToText(values[base + 1]),
                                    IntToText(values[base + 2])));
            ++row;
        }
    }
    // The total row leaves the type column blank, and each count column sums both kinds.
    EXPECT_THAT(
        (std::vector<std::string>{grid.Cell(0, row), grid.Cell(1, row), grid.Cell(2, row), grid.Cell(3, row),
                                  grid.Cell(4, row)}),
        ElementsAre("Total", "", IntToText(t[0] + t[3]), IntToText(t[1] + t[4]), IntToText(t[2] + t[5])));
    // The totals stay in the footer, under the scrolling rows.
    EXPECT_EQ(grid.Footer()->model()->rowCount(), 1);
    // Column 2 of the footer's only row is the displayed total, read through the footer view's own
    // model.
    EXPECT_EQ(grid.Footer()->model()->index(0, 2).data().toString().toStdString(), IntToText(t[0] + t[3]));
    // The body view's model holds only the day rows; the header and the totals stay outside it.
    EXPECT_EQ(grid.Body()->model()->rowCount(), int(counts.byDay.size()) * 2);

    // Only exercise breaks: their rows and their totals.
    button("btnMicropauses")->click();
    // With one kind chosen there is one row per day plus the header and the total.
    ASSERT_EQ(grid.RowCount(), int(counts.byDay.size()) + 2);
    EXPECT_EQ(grid.Cell(1, 1), "Exercise Break");
    // The total in column 2 now counts exercise breaks only: t[3].
    EXPECT_EQ(grid.Cell(2, grid.RowCount() - 1), IntToText(t[3]));
}

TEST_F(AnalysisPageTest, TheCurrentMonthsItemReadsTheCurrentLog) {
    BreakEvent event;
    // 9:30 today, a natural exercise break.
    event.When = Today() + 9.5 / 24;
    event.MicroPause = false;
    event.NaturalBreak = true;
    // The current month's events go to CurrentMonthBreaks.HLV, not to a month-stamped file.
    writeEvents(dataPath() + "CurrentMonthBreaks.HLV", {event});
    TfrmBreakAnalysis& page = show();
    chooseMonth(0);
    // That single event gives the exercise bars 0 displayed, 0 ignored and 1 natural.
    EXPECT_EQ(valuesOf(page.ChartReport().Points(bsEBBar)), (std::vector<double>{0, 0, 1}));
}

TEST_F(AnalysisPageTest, ALogThatCannotBeReadLeavesTheLastFiguresAndNamesTheFile) {
    const std::vector<BreakEvent> events = saveMonth(monthsAgo(1), 5);
    // The file for two months ago is named by hand, and its name is what the error message must
    // contain. Its content is not a break table.
    const std::string broken = dataPath() + "MonthBreaks" + FormatMonth(monthsAgo(2)) + ".HLV";
    std::ofstream(broken) << "not a table";
    TfrmBreakAnalysis& page = show();
    chooseMonth(1);
    const std::vector<TBreakChart::Point> before = page.ChartReport().Points(bsMPBar);
    const std::string title = titleOf(page.ChartReport());
    ASSERT_TRUE(shown.empty());

    // Choosing the broken month shows one critical message, and the previous figures, series,
    // title and SelectedDate all stay as they were.
    chooseMonth(2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0].text, HasSubstr(broken));
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(page.ChartReport().Points(bsMPBar), before);
    EXPECT_THAT(page.ChartReport().ActiveSeries(), ElementsAre(bsMPBar, bsEBBar));
    EXPECT_EQ(titleOf(page.ChartReport()), title);
    EXPECT_EQ(page.SelectedDate(), monthsAgo(1));
    // The other views keep to the month shown, too.
    button("btnLineGraph")->click();
    // The line chart is built from the month still shown, so it has as many points as last month
    // has days.
    EXPECT_EQ(page.ChartReport().Points(bsMPRecommended).size(),
              size_t(DaysInMonthOf(MonthOfDate(monthsAgo(1)), YearOfDate(monthsAgo(1)))));
    EXPECT_EQ(titleOf(page.ChartReport()), title);

    // Once the log is whole again, Refresh reads the month chosen.
    saveMonth(monthsAgo(2), 6);
    button("btnRefresh")->click();
    // No new message appears: the mended log reads, and SelectedDate moves to the month now
    // chosen.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(page.SelectedDate(), monthsAgo(2));
}

TEST_F(AnalysisPageTest, AnUnreadableLogAtTheFirstShowLeavesNothingCalculated) {
    // Content that is not a break log makes the very first calculation fail.
    std::ofstream(dataPath() + "CurrentMonthBreaks.HLV") << "RQCL";
    TfrmBreakAnalysis& page = show();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0].text, HasSubstr("CurrentMonthBreaks.HLV"));
    EXPECT_TRUE(page.Initialised());
    // The page is initialised yet not calculated. The chart has no series, and neither a chart
    // switch nor Refresh adds any or shows another message.
    EXPECT_FALSE(page.Calculated());
    EXPECT_TRUE(page.ChartReport().ActiveSeries().empty());
    button("btnLineGraph")->click();  // nothing to show yet
    EXPECT_TRUE(page.ChartReport().ActiveSeries().empty());
    button("btnRefresh")->click();  // nor to refresh
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AnalysisPageTest, ShowingThePageAgainClearsTheTitleUntilTheNextChange) {
    TfrmBreakAnalysis& page = show();
    page.hide();
    page.show();
    // Showing the page again keeps its figures but leaves the title empty until the next toolbar
    // change, here the bar button, rebuilds it.
    EXPECT_EQ(titleOf(page.ChartReport()), "");
    EXPECT_TRUE(page.Calculated());
    button("btnBarGraph")->click();
    EXPECT_EQ(titleOf(page.ChartReport()), "Micropauses and Exercise Breaks  for Current Day ");
}

TEST_F(AnalysisPageTest, ASelectedDayIsChartedPerHour) {
    BreakEvent nine;
    // 9:15 today, a displayed micropause.
    nine.When = Today() + 9.25 / 24;
    nine.Displayed = true;
    BreakEvent two = nine;
    two.When = Today() + 14.5 / 24;
    two.Ignored = true;
    BreakEvent yesterday = nine;
    // The same event a day earlier.
    yesterday.When -= 1;
    std::vector<BreakEvent> events{nine, two};
    // Yesterday's event is written only when it falls in this month, because only the current
    // month's log is written here. On the first of a month the test therefore expects nothing for
    // yesterday.
    if (MonthOfDate(yesterday.When) == MonthOfDate(Today())) events.insert(events.begin(), yesterday);
    writeEvents(dataPath() + "CurrentMonthBreaks.HLV", events);
    TfrmBreakAnalysis& page = show();
    combo("cboPeriod")->setCurrentIndex(3);  // Selected Day: today
    auto* day = page.findChild<QDateEdit*>("cboSelectDay");
    EXPECT_FALSE(day->isHidden());
    EXPECT_TRUE(combo("cboSelectMonth")->isHidden());
    button("btnLineGraph")->click();
    // In per-hour mode events fall into 24 hourly buckets by their hour, so 9:15 counts at index 9
    // and 14:30 at index 14.
    std::vector<double> displayed(24, 0);
    displayed[9] = 1;
    displayed[14] = 1;
    EXPECT_EQ(valuesOf(page.ChartReport().Points(bsMPRecommended)), displayed);
    // Hour labels use the 12-hour clock with AM or PM.
    EXPECT_EQ(page.ChartReport().Points(bsMPRecommended)[14].label, "02:00 PM");
    EXPECT_THAT(titleOf(page.ChartReport()), HasSubstr("for Selected Day "));

    // Changing the date re-charts the chart with no further action.
    day->setDate(day->date().addDays(-1));
    displayed.assign(24, 0);
    // Hour 9 holds 1 only when yesterday's event was written, which is when events has three
    // items.
    if (events.size() == 3) displayed[9] = 1;
    EXPECT_EQ(valuesOf(page.ChartReport().Points(bsMPRecommended)), displayed);
}

}  // namespace
}  // namespace tw
