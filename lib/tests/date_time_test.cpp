/*
 * Checks date_time's calendar, where a TDateTime's whole part counts days from 30 December 1899
 * and its fraction is the time of day. The tests cover encode and decode round trips, rejection of
 * dates outside years 1 to 9999, negative serials, Sunday-first weekday numbers and the clock.
 */
#include "lib/date_time.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TDateTime date(int y, int m, int d) {
    return *TryEncodeDate(y, m, d);
}

TEST(DaySerials, CountDaysSinceThirtiethOfDecember1899) {
    struct Case {
        int year, month, day;
        double serial;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},       {1899, 12, 31, 1},    {1900, 1, 1, 2},     {1899, 12, 29, -1},
        {1970, 1, 1, 25569},     {2000, 2, 29, 36585}, {2000, 3, 1, 36586}, {2007, 12, 31, 39447},
        {2008, 1, 1, 39448},     {2008, 2, 29, 39507}, {2008, 3, 1, 39508}, {1, 1, 1, -693593},
        {9999, 12, 31, 2958465},
    };
    // Each date must encode to its serial, and that serial plus 0.75 (18:00) must decode back to
    // the same date. So the fraction never shifts the day. For example, 2000-02-29 is 36585 and
    // 2000-03-01 is 36586.
    for (const Case& c : cases) {
        EXPECT_EQ(date(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month << "-" << c.day;
        const DateParts parts = DecodeDate(ComposeDateTime(c.serial, 0.75));
        EXPECT_EQ(parts.year, c.year);
        EXPECT_EQ(parts.month, c.month);
        EXPECT_EQ(parts.day, c.day);
    }
}

// 1900 is no leap year, being a century not divisible by 400, but 2000 is. One day before 1-1-1
// (-693593) and one day after 9999-12-31 (2958465) both decode to year 0.
TEST(DaySerials, RefuseDatesThatDoNotExist) {
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29));
    EXPECT_FALSE(TryEncodeDate(2007, 13, 1));
    EXPECT_FALSE(TryEncodeDate(2007, 4, 31));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1));
    EXPECT_EQ(DecodeDate(-693594).year, 0);
    EXPECT_EQ(DecodeDate(2958466).year, 0);
}

TEST(TimeOfDay, IsTheFractionAlsoBeforeDayZero) {
    const TDateTime time = *TryEncodeTime(14, 7, 9, 46);
    const TimeParts parts = DecodeTime(39512 + time);
    EXPECT_EQ(parts.hour, 14);
    EXPECT_EQ(parts.minute, 7);
    EXPECT_EQ(parts.second, 9);
    EXPECT_EQ(parts.millisecond, 46);

    // -1.25 is 29 December 1899 at 06:00.
    EXPECT_EQ(ComposeDateTime(-1, 0.25), -1.25);
    EXPECT_EQ(DecodeDate(-1.25).day, 29);
    EXPECT_EQ(DecodeTime(-1.25).hour, 6);

    // A fraction just short of a whole day must decode as hour 23, not roll over to 24.
    EXPECT_EQ(DecodeTime(0.99999999999).hour, 23);
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0));
    EXPECT_FALSE(TryEncodeTime(1, 60, 0, 0));
}

// Numbers run 1 for Sunday to 7 for Saturday. The time fraction does not change the day, and day
// -1 is a Friday, 6.
TEST(DayOfWeek, StartsOnSunday) {
    EXPECT_EQ(DayOfWeek(0), 7);                 // 30 Dec 1899, a Saturday
    EXPECT_EQ(DayOfWeek(date(2008, 3, 5)), 4);  // a Wednesday
    EXPECT_EQ(DayOfWeek(date(2008, 3, 2) + 0.5), 1);
    EXPECT_EQ(DayOfWeek(-1), 6);
}

TEST(Now, IsTodayWithTheTimeOfDay) {
    const TDateTime now = Now();
    EXPECT_EQ(DateOf(now), Today());
    EXPECT_GT(now, date(2020, 1, 1));
}

}  // namespace
}  // namespace tw
