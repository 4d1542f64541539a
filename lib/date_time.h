#pragma once

#include <optional>

// The suite's date-time value: days since 30 December 1899 as a double, the
// fraction being the time of day. Before that day the whole part counts back and
// the fraction still counts forward from midnight (-1.25 is 29 December 1899 06:00).
namespace tw {

using TDateTime = double;

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

inline constexpr double kMillisecondsPerDay = 86400000.0;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// Years 1 to 9999; nothing for a date that does not exist.
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond);
// A date and a time of day joined into one value, also before 30 December 1899.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Year, month and day 0 for a value outside the years 1 to 9999.
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);

// 1 Sunday to 7 Saturday.
int DayOfWeek(TDateTime value);

// The date part (midnight) of a value.
TDateTime DateOf(TDateTime value);

// The current local date and time, and today at midnight.
TDateTime Now();
TDateTime Today();

}  // namespace tw
