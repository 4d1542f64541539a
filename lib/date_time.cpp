/*
 * Converts between calendar parts and a serial number of type double: its whole part counts days
 * from 30 December 1899 and its fraction is the time of day. The encoders check their input and
 * give nullopt when it is out of range. The decoders give default parts for a value that is not
 * finite or falls outside years 1 to 9999. Now reads the clock in local time.
 */
#include "lib/date_time.h"

#include <cmath>
#include <ctime>

namespace tw {
namespace {

// Days from 1 January 1970 to a civil date of the proleptic Gregorian calendar
// (H. Hinnant's algorithm, valid far beyond the years we allow).
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    // Counts years from March, so January and February belong to the year before and a leap day
    // falls at the end of the year.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Example: 1 March gives a day of year of 0, and 28 February gives (153 × 11 + 2) / 5 + 27 =
    // 364.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

DateParts civilFromDays(long long days) {
    days += 719468;
    // Rounds the era down for negative day counts, so the offset within the era stays
    // non-negative.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// Gives serial 0 as a day count from 1970; the first and last serials bound DecodeDate to the same
// years 1 to 9999 that TryEncodeDate accepts.
const long long kSerialZeroFromUnixEpoch = daysFromCivil(1899, 12, 30);
const double kFirstSerial = static_cast<double>(daysFromCivil(1, 1, 1) - kSerialZeroFromUnixEpoch);
const double kLastSerial = static_cast<double>(daysFromCivil(9999, 12, 31) - kSerialZeroFromUnixEpoch);

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
    // A bad month makes DaysInMonth give 0, so any day then fails the check; 29 February 2023
    // fails too.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               kSerialZeroFromUnixEpoch);
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    // Adds up milliseconds from midnight and divides by the milliseconds in a day, giving the
    // fraction of the day.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMillisecondsPerDay;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    // Attaches the time away from zero, so for date -1 and time 0.25 it gives -1.25; DecodeTime
    // takes the absolute fraction and reads the same time again.
    return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

DateParts DecodeDate(TDateTime value) {
    if (!std::isfinite(value)) return {};
    const double day = std::trunc(value);
    if (day < kFirstSerial || day > kLastSerial) return {};
    return civilFromDays(static_cast<long long>(day) + kSerialZeroFromUnixEpoch);
}

TimeParts DecodeTime(TDateTime value) {
    if (!std::isfinite(value)) return {};
    // Uses the absolute fraction, matching ComposeDateTime's handling of dates before day 0.
    double fraction = std::fabs(value - std::trunc(value));
    long long milliseconds = std::llround(fraction * kMillisecondsPerDay);
    // A value a hair before midnight must not round up into a 24th hour.
    if (milliseconds >= static_cast<long long>(kMillisecondsPerDay)) milliseconds = 86399999;
    TimeParts parts;
    parts.millisecond = static_cast<int>(milliseconds % 1000);
    parts.second = static_cast<int>(milliseconds / 1000 % 60);
    parts.minute = static_cast<int>(milliseconds / 60000 % 60);
    parts.hour = static_cast<int>(milliseconds / 3600000);
    return parts;
}

int DayOfWeek(TDateTime value) {
    // Day 0 (30 December 1899) was a Saturday.
    const long long day = static_cast<long long>(std::trunc(value));
    // The second modulo keeps the result positive for negative days. Day 0 gives 7 (Saturday) and
    // day 1 gives 1 (Sunday).
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime value) {
    return std::trunc(value);
}

TDateTime Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    const TDateTime date = *TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    const TDateTime time =
        *TryEncodeTime(local.tm_hour, local.tm_min, seconds, static_cast<int>(now.tv_nsec / 1000000));
    return ComposeDateTime(date, time);
}

// Cutting off the fraction gives midnight at the start of the local day.
TDateTime Today() {
    return DateOf(Now());
}

}  // namespace tw
