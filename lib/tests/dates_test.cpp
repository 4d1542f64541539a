/*
 * Checks the calendar helpers in dates: date stamps, stepping by days, month lengths, period
 * bounds, the search back for a weekday, and whether text reads as a date under a locale. Values
 * come from at, which fixes seconds and milliseconds at zero.
 */
#include "lib/dates.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TDateTime at(int y, int m, int d, int h = 0, int n = 0) {
    return ComposeDateTime(*TryEncodeDate(y, m, d), *TryEncodeTime(h, n, 0, 0));
}

// Serial 2.0, 1 January 1900, gets a stamp, while 1.5 gets empty text. Adding 9/86400 adds nine
// seconds, which shows as "09" in the yyyymmdd_hhnnss stamp.
TEST(FormatDateStamp, StartsOnTheFirstOf1900) {
    EXPECT_EQ(FormatDateStamp(1.5), "");
    EXPECT_EQ(FormatDateStamp(2.0), "19000101_000000");
    EXPECT_EQ(FormatDateStamp(at(2008, 3, 5, 14, 7) + 9.0 / 86400), "20080305_140709");
}

// The result is always the midnight of the target day, so 15:00 on 2007-12-31 plus one is midnight
// on 2008-01-01. Stepping 366 days from 2008-01-01 reaches 2009-01-01 because 2008 is a leap year.
// Stepping back 365 days from 1900-03-01 reaches 1899-03-01 because February 1900 had 28 days.
TEST(AddDays, CrossesMonthAndYearEndsAndDropsTheTime) {
    struct Case {
        int count;
        TDateTime from;
        TDateTime expected;
    };
    const Case cases[] = {
        {1, at(2007, 12, 31, 15), at(2008, 1, 1)}, {-1, at(2008, 3, 1), at(2008, 2, 29)},
        {-1, at(2007, 3, 1), at(2007, 2, 28)},     {1, at(2008, 2, 28), at(2008, 2, 29)},
        {1, at(2008, 2, 29), at(2008, 3, 1)},      {0, at(2008, 5, 17, 10, 30), at(2008, 5, 17)},
        {-1, at(2008, 1, 1), at(2007, 12, 31)},    {366, at(2008, 1, 1), at(2009, 1, 1)},
        {-365, at(1900, 3, 1), at(1899, 3, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddDays(c.count, c.from), c.expected) << c.count << " from " << c.from;
}

// AddDays gives an empty result when the start (-700000 is before year 1) or the result falls
// outside years 1 to 9999.
TEST(AddDays, GivesNothingOutsideTheYearsOneTo9999) {
    EXPECT_FALSE(AddDays(1, -700000));
    EXPECT_FALSE(AddDays(1, at(9999, 12, 31)));
    EXPECT_FALSE(AddDays(-1, at(1, 1, 1)));
}

TEST(MonthArithmetic, KnowsTheGregorianLeapYears) {
    EXPECT_EQ(DaysInMonthOf(2, 1900), 28);
    EXPECT_EQ(DaysInMonthOf(2, 2000), 29);
    EXPECT_EQ(DaysInMonthOf(2, 2008), 29);
    EXPECT_EQ(DaysInMonthOf(2, 2007), 28);
    EXPECT_EQ(DaysInMonthOf(4, 2007), 30);
    EXPECT_EQ(DaysInMonthOf(12, 2007), 31);
    // A month outside 1 to 12 gives 0 days rather than failing.
    EXPECT_EQ(DaysInMonthOf(13, 2007), 0);
}

// End bounds are the midnight that starts the last day, not its last instant.
TEST(PeriodBounds, AreMidnightsOfTheirDays) {
    const TDateTime mid = at(2007, 12, 15, 13, 45);
    EXPECT_EQ(StartOfYear(mid), at(2007, 1, 1));
    EXPECT_EQ(EndOfYear(mid), at(2007, 12, 31));
    EXPECT_EQ(StartOfMonth(mid), at(2007, 12, 1));
    EXPECT_EQ(EndOfMonth(mid), at(2007, 12, 31));
    EXPECT_EQ(EndOfMonth(at(2008, 2, 10)), at(2008, 2, 29));
    EXPECT_EQ(MonthOfDate(mid), 12);
    EXPECT_EQ(DayOfDate(mid), 15);
    EXPECT_EQ(YearOfDate(mid), 2007);
}

// Weekday numbers match DayOfWeek, 1 for Sunday. An instant already on that weekday comes back
// unchanged. Otherwise the search steps back one to six days and keeps the time. For example,
// Wednesday (4) to Thursday (5) goes back six days to 28 February. The numbers 0 and 8 leave the
// value as it is.
TEST(PreviousWeekday, KeepsTheTimeOfDay) {
    const TDateTime wednesday = at(2008, 3, 5, 10, 30);
    EXPECT_EQ(PreviousWeekday(1, wednesday), at(2008, 3, 2, 10, 30));
    EXPECT_EQ(PreviousWeekday(4, wednesday), wednesday);
    EXPECT_EQ(PreviousWeekday(5, wednesday), at(2008, 2, 28, 10, 30));
    const TDateTime sunday = at(2008, 3, 2, 8);
    EXPECT_EQ(PreviousWeekday(1, sunday), sunday);
    EXPECT_EQ(PreviousWeekday(0, wednesday), wednesday);
    EXPECT_EQ(PreviousWeekday(8, wednesday), wednesday);
    // Across day zero the time of day still reads the same.
    const TDateTime before = PreviousWeekday(1, at(1899, 12, 30, 6));  // a Saturday
    EXPECT_EQ(DecodeDate(before).day, 24);
    EXPECT_EQ(DecodeTime(before).hour, 6);
}

// Field order comes from ShortDateFormat, so a day-first locale rejects "12/25/2007". The
// separator must be DateSeparator. Text with only a time is accepted, and an impossible date such
// as 31 February is not.
TEST(IsDateTimeText, FollowsTheLocaleDateOrder) {
    FormatSettings british;
    british.ShortDateFormat = "dd/mm/yyyy";
    FormatSettings german;
    german.ShortDateFormat = "dd/mm/yyyy";
    german.DateSeparator = ".";
    EXPECT_TRUE(IsDateTimeText("25/12/2007", british));
    EXPECT_FALSE(IsDateTimeText("12/25/2007", british));
    EXPECT_TRUE(IsDateTimeText("12/25/2007", FormatSettings{}));
    EXPECT_TRUE(IsDateTimeText("25.12.2007 14:30", german));
    EXPECT_FALSE(IsDateTimeText("25/12/2007", german));
    EXPECT_TRUE(IsDateTimeText("14:30:05", british));
    EXPECT_FALSE(IsDateTimeText("", british));
    EXPECT_FALSE(IsDateTimeText("hello", british));
    EXPECT_FALSE(IsDateTimeText("31/02/2007", british));
}

}  // namespace
}  // namespace tw
