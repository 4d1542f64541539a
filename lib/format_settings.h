#pragma once

#include <array>
#include <string>

// How numbers and dates are written for the user: separators, date and time
// patterns (in the pattern letters of FormatDateTime) and the month and day names.
namespace tw {

struct FormatSettings {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string ShortDateFormat = "m/d/yyyy";
    std::string LongDateFormat = "dddd, mmmm d, yyyy";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    // Sunday first, as DayOfWeek counts.
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};

    // The settings of a POSIX locale name ("de_DE.UTF-8"); an empty name means the
    // user's locale from LC_ALL, LC_TIME, LC_NUMERIC and LANG. A locale that is not
    // installed, "C" and "POSIX" give the English defaults above.
    static FormatSettings FromLocale(const std::string& localeName = {});
};

// The process's settings, read from the user's locale on first use. Programs may
// replace them once at start (before other threads format anything).
const FormatSettings& DefaultFormatSettings();
void SetDefaultFormatSettings(const FormatSettings& settings);

}  // namespace tw
