#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/date_time.h"
#include "lib/format_settings.h"

namespace tw {

// Writes a date-time by a pattern. Letters, in either case:
//   d dd ddd dddd   day, two-digit day, short and long day name
//   ddddd dddddd    the short and the long date format; c = short date + long time
//   m mm mmm mmmm   month, two-digit month, short and long month name; right after an
//                   hour field m and mm are minutes
//   yy yyyy         two- and four-digit year
//   h hh n nn s ss  hour, minute, second (12-hour when the pattern has an am/pm field)
//   z zzz           milliseconds; t tt short and long time format
//   am/pm a/p ampm  the half of the day (ampm uses the locale's texts)
//   / :             the locale's date and time separators
//   "..." '...'     literal text
// Any other character is copied.
std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const FormatSettings& settings = DefaultFormatSettings());

// Reads a date, a time or both by the locale's short date format (its order of day,
// month and year) and separators: "5/3/2008", "14:07", "5/3/08 2:07:09 pm". A
// two-digit year falls within 50 years of the current one; a date of two fields is
// in the current year.
std::optional<TDateTime> TryStrToDateTime(std::string_view text,
                                          const FormatSettings& settings = DefaultFormatSettings());

}  // namespace tw
