// The break analysis page's choices without its widgets: the month list, the
// month values, the title and the count axis.
#include "console/analysis/analysis_choices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>

#include "lib/dates.h"

namespace tw {
namespace {

using ::testing::ElementsAre;

// March 31 at three quarters of the day still counts as March. The list runs newest first for
// twelve months, and each item is a shown text and a value after the bar, with the month not
// zero-padded.
TEST(MonthList, TwelveMonthsBackFromNowAcrossTheTurnOfTheYear) {
    const std::vector<std::string> items = MonthListItems(*TryEncodeDate(2024, 3, 31) + 0.75);
    EXPECT_THAT(items, ElementsAre("March 2024|2024-3", "February 2024|2024-2", "January 2024|2024-1",
                                   "December 2023|2023-12", "November 2023|2023-11", "October 2023|2023-10",
                                   "September 2023|2023-9", "August 2023|2023-8", "July 2023|2023-7",
                                   "June 2023|2023-6", "May 2023|2023-5", "April 2023|2023-4"));
    // Starting from December, the twelfth item back is January of the same year.
    EXPECT_EQ(MonthListItems(*TryEncodeDate(2023, 12, 1)).back(), "January 2023|2023-1");
}

TEST(MonthList, AValueNamesTheFirstDayOfItsMonth) {
    EXPECT_EQ(MonthOfValue("2024-3"), TryEncodeDate(2024, 3, 1));
    EXPECT_EQ(MonthOfValue("2023-12"), TryEncodeDate(2023, 12, 1));
    // A value is rejected when a part is missing, the month is outside 1 to 12, there is text next
    // to the digits, or the year is 0.
    for (const char* value : {"", "2024", "2024-", "-3", "2024-13", "2024-0", "x-3", "2024-3x", "0-1"})
        EXPECT_EQ(MonthOfValue(value), std::nullopt) << value;
}

TEST(MonthName, EnglishNamesOnlyForTwelveMonths) {
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(13), "");
}

// The title is the chosen kinds, two spaces, "for", the period text, a space, and then the picked
// text. When nothing was picked, the title ends in a space.
TEST(AnalysisTitle, NamesTheKindsThePeriodAndWhatWasPicked) {
    const struct {
        bool mp, eb;
        const char* period;
        const char* picked;
        const char* title;
    } cases[] = {
        {true, true, "Current Day", "", "Micropauses and Exercise Breaks  for Current Day "},
        {true, false, "Current Week", "", "Micropauses  for Current Week "},
        {false, true, "Current Month", "", "Exercise Breaks  for Current Month "},
        {true, true, "Selected Day", "5/3/2024",
         "Micropauses and Exercise Breaks  for Selected Day 5/3/2024"},
        {false, true, "Selected Month", "March 2024", "Exercise Breaks  for Selected Month March 2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalysisTitle(c.mp, c.eb, c.period, c.picked), c.title);
}

TEST(PeriodChoices, EachChoiceSetsItsModeAndPicker) {
    ASSERT_NE(FindPeriodChoice("Current Week"), nullptr);
    EXPECT_EQ(FindPeriodChoice("Current Week")->mode, amWeek);
    EXPECT_EQ(FindPeriodChoice("Selected Month")->picker, PeriodPicker::Month);
    EXPECT_EQ(FindPeriodChoice("Selected Day")->mode, amDay);
    // The lookup matches case: the lower-case text finds no choice.
    EXPECT_EQ(FindPeriodChoice("current day"), nullptr);
}

// The first argument picks bars, which give one series for each kind shown. Lines give three
// series for each kind: recommended, ignored and natural.
TEST(ActiveSeries, BarsOneAKindLinesThree) {
    EXPECT_THAT(ActiveSeries(true, true, true), ElementsAre(bsMPBar, bsEBBar));
    EXPECT_THAT(ActiveSeries(true, false, true), ElementsAre(bsEBBar));
    EXPECT_THAT(ActiveSeries(false, true, false), ElementsAre(bsMPRecommended, bsMPIgnored, bsMPNatural));
    EXPECT_THAT(ActiveSeries(false, false, true), ElementsAre(bsEBRecommended, bsEBIgnored, bsEBNatural));
}

// A count of zero or less gives a top of 1 in steps of 1. As the largest count grows, the step
// widens so that no more than six ticks are needed. For example, 6 moves to steps of 2, and 26
// moves from steps of 5 to steps of 10.
TEST(CountScale, WholeStepsThatReachTheLargestCount) {
    const struct {
        double largest;
        int64_t top, step;
    } cases[] = {
        {0, 1, 1},
        {1, 1, 1},
        {3, 3, 1},
        {5, 5, 1},
        {6, 6, 2},
        {7, 8, 2},
        {11, 15, 5},
        {24, 25, 5},
        {26, 30, 10},
        {1440, 1500, 500},
        {44640, 50000, 10000},
        {-3, 1, 1},
    };
    for (const auto& c : cases) {
        const CountScale scale = CountScaleFor(c.largest);
        EXPECT_EQ(scale.top, c.top) << c.largest;
        EXPECT_EQ(scale.step, c.step) << c.largest;
        EXPECT_LE(scale.ticks(), 6) << c.largest;
    }
}

TEST(SeriesStyles, StoredColoursReadBlueGreenRedFromTheTop) {
    // 18130 is 0x0046D2: red D2, green 46, no blue.
    const QColor mp = ToQColor(kBreakSeriesStyles[bsMPBar].color);
    EXPECT_EQ(mp, QColor(0xD2, 0x46, 0x00));
    // The other stored colours are checked against the same byte order: blue in the top byte, red
    // in the bottom.
    EXPECT_EQ(ToQColor(kBreakSeriesStyles[bsMPRecommended].color), QColor(0x80, 0, 0));     // maroon
    EXPECT_EQ(ToQColor(kBreakSeriesStyles[bsEBRecommended].color), QColor(0, 0x80, 0x80));  // teal
}

}  // namespace
}  // namespace tw
