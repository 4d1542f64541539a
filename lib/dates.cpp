/*
 * Calendar helpers built on the date_time encoding and decoding. Each one decodes the value into
 * parts, works on them and, when it builds a new date, falls back to the input if encoding fails.
 */
#include "lib/dates.h"

#include <cmath>

#include "lib/date_text.h"

namespace tw {

std::string FormatDateStamp(TDateTime value) {
    // Any value before 2.0 gives the empty string instead of a stamp.
    if (value < 2.0) return {};
    return FormatDateTime("yyyymmdd\"_\"hhnnss", value);
}

std::optional<TDateTime> AddDays(int count, TDateTime date) {
    // Both the start and the moved date are checked, because a valid date plus Count can land
    // outside the years that decode.
    if (DecodeDate(date).year == 0) return std::nullopt;
    const TDateTime moved = DateOf(date) + count;
    if (DecodeDate(moved).year == 0) return std::nullopt;
    return moved;
}

int DaysInMonthOf(int month, int year) {
    return DaysInMonth(year, month);
}

int MonthOfDate(TDateTime date) {
    return DecodeDate(date).month;
}
int DayOfDate(TDateTime date) {
    return DecodeDate(date).day;
}
int YearOfDate(TDateTime date) {
    return DecodeDate(date).year;
}

TDateTime StartOfYear(TDateTime date) {
    // A value outside the years 1 to 9999 decodes to year 0, which fails to encode, so the input
    // comes back unchanged; the same holds for the month functions below.
    return TryEncodeDate(YearOfDate(date), 1, 1).value_or(date);
}

TDateTime EndOfYear(TDateTime date) {
    return TryEncodeDate(YearOfDate(date), 12, 31).value_or(date);
}

TDateTime StartOfMonth(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return TryEncodeDate(parts.year, parts.month, 1).value_or(date);
}

TDateTime EndOfMonth(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return TryEncodeDate(parts.year, parts.month, DaysInMonth(parts.year, parts.month)).value_or(date);
}

TDateTime PreviousWeekday(int dayOfWeek, TDateTime date) {
    if (dayOfWeek < 1 || dayOfWeek > 7) return date;
    // Days to go back, 0 to 6: from a Wednesday (4) to Sunday (1) gives (4 - 1 + 7) % 7 = 3, and
    // to Friday (6) gives (4 - 6 + 7) % 7 = 5.
    const int back = (DayOfWeek(date) - dayOfWeek + 7) % 7;
    // Whole days move; the time of day stays, also across 30 December 1899.
    return ComposeDateTime(std::trunc(date) - back, date - std::trunc(date));
}

bool IsDateTimeText(std::string_view s, const FormatSettings& settings) {
    return TryStrToDateTime(s, settings).has_value();
}

}  // namespace tw
