#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/date_time.h"
#include "lib/format_settings.h"

// Calendar routines the settings save, the break analysis and the date pickers use.
namespace tw {

// "yyyymmdd_hhnnss" for values from 1 January 1900 (2.0) on; empty before.
std::string FormatDateStamp(TDateTime value);

// The date Count days after (before, when negative) the date of Date, at 00:00.
// Nothing for a date outside the years 1 to 9999, before or after the move.
std::optional<TDateTime> AddDays(int count, TDateTime date);

// Days of a month 1 to 12, February 29 in Gregorian leap years; 0 for another month.
int DaysInMonthOf(int month, int year);

int MonthOfDate(TDateTime date);
int DayOfDate(TDateTime date);
int YearOfDate(TDateTime date);

TDateTime StartOfYear(TDateTime date);
TDateTime EndOfYear(TDateTime date);  // 31 December at 00:00, not the end of that day
TDateTime StartOfMonth(TDateTime date);
TDateTime EndOfMonth(TDateTime date);  // the last day at 00:00

// Date itself when it falls on DayOfWeek (1 Sunday to 7 Saturday), else the closest
// earlier such day at the same time of day; any other DayOfWeek returns Date.
TDateTime PreviousWeekday(int dayOfWeek, TDateTime date);

// True when S reads as a date-time by the locale's short date and time formats.
bool IsDateTimeText(std::string_view s, const FormatSettings& settings = DefaultFormatSettings());

}  // namespace tw
