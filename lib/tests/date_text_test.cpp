/*
 * Checks how date_text writes TDateTime values through format patterns and reads them back from
 * text, under two sets of FormatSettings. The first is the default, which by the expected strings
 * is month first with '/' and ':' separators and 12-hour long forms. The second comes from dotted,
 * which is day first with '.' as the date separator. Both tests run from tables and tag each
 * failure with its input, and the parse table holds its settings by reference to locals that
 * outlive the loop.
 */
#include "lib/date_text.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Dereferences both optionals unchecked, so each call here must name a real date and time.
// ComposeDateTime joins the day serial and the time fraction.
TDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0) {
    return ComposeDateTime(*TryEncodeDate(y, m, d), *TryEncodeTime(h, n, s, z));
}

// The '/' in ShortDateFormat is a placeholder that formatting swaps for DateSeparator, so this
// yields "05.03.2008". TimeSeparator stays at its default.
FormatSettings dotted() {
    FormatSettings settings;
    settings.DateSeparator = ".";
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn:ss";
    return settings;
}

// From the expectations: "mm" right after "hh" means minutes, so "yyyymmdd hh:mm:ss" gives
// 14:07:09. "am/pm" keeps its own case, while "ampm" writes "PM". Hour 0 shows as 12 in 12-hour
// form. "c" drops the time when the fraction is zero. Text in double or single quotes is copied as
// is, letters are case-blind, and an unknown letter passes through.
TEST(FormatDateTime, WritesEveryPatternLetter) {
    const FormatSettings english;
    const TDateTime stamp = at(2008, 3, 5, 14, 7, 9, 46);
    struct Case {
        const char* pattern;
        TDateTime value;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yy hh:nn:ss.zzz", stamp, "05/03/08 14:07:09.046"},
        {"hh:nn:ss:zzz ", stamp, "14:07:09:046 "},
        {"d m yy", stamp, "5 3 08"},
        {"yyyymmdd hh:mm:ss", stamp, "20080305 14:07:09"},
        {"mm/dd/yyyy hh:mm am/pm", stamp, "03/05/2008 02:07 pm"},
        {"h:nn AM/PM", at(2008, 3, 5, 0, 5), "12:05 AM"},
        {"h:nn a/p", at(2008, 3, 5, 12, 5), "12:05 p"},
        {"h:nn ampm", at(2008, 3, 5, 23, 5), "11:05 PM"},
        {"ddd mmm d yyyy hh:nn", stamp, "Wed Mar 5 2008 14:07"},
        {"dddd, mmmm d", stamp, "Wednesday, March 5"},
        {"ddddd", stamp, "3/5/2008"},
        {"dddddd", stamp, "Wednesday, March 5, 2008"},
        {"c", stamp, "3/5/2008 2:07:09 PM"},
        {"c", at(2008, 3, 5), "3/5/2008"},
        {"t", stamp, "2:07 PM"},
        {"h n s z", at(2008, 3, 5, 1, 2, 3, 4), "1 2 3 4"},
        {"\"Day\" d 'of' mmmm", stamp, "Day 5 of March"},
        {"yyyy-mm-dd", at(1, 1, 1), "0001-01-01"},
        {"DD/MM/YYYY", stamp, "05/03/2008"},
        {"x", stamp, "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, c.value, english), c.expected) << c.pattern;
}

// With both separators set to '.', every '/' and ':' becomes '.'. The literal '.' before zzz was
// already a dot.
TEST(FormatDateTime, PutsTheLocaleSeparatorsInPlaceOfSlashAndColon) {
    FormatSettings settings = dotted();
    settings.TimeSeparator = ".";
    EXPECT_EQ(FormatDateTime("dd/mm/yy hh:nn:ss.zzz", at(2008, 3, 5, 14, 7, 9, 46), settings),
              "05.03.08 14.07.09.046");
    EXPECT_EQ(FormatDateTime("ddddd", at(2008, 3, 5), settings), "05.03.2008");
}

// A ShortDateFormat of "ddddd" would expand into itself. The test expects the call to return with
// empty text.
TEST(FormatDateTime, SurvivesALocaleFormatThatNamesItself) {
    FormatSettings settings;
    settings.ShortDateFormat = "ddddd";
    EXPECT_EQ(FormatDateTime("ddddd", at(2008, 3, 5), settings), "");
}

// Surrounding spaces are ignored. Time-only text lands on day 0, 30 December 1899. "2 pm" is read,
// but a bare "14" is not. ".5" seconds becomes 500 ms. An impossible day or hour, 13 pm, trailing
// text or empty text gives nullopt.
TEST(TryStrToDateTime, ReadsDatesAndTimesByTheLocale) {
    const FormatSettings english;
    const FormatSettings german = dotted();
    struct Case {
        const char* text;
        const FormatSettings& settings;
        std::optional<TDateTime> expected;
    };
    const Case cases[] = {
        {"3/5/2008", english, at(2008, 3, 5)},
        {" 3/5/2008 ", english, at(2008, 3, 5)},
        {"05.03.2008", german, at(2008, 3, 5)},
        {"05.03.2008 14:07:09", german, at(2008, 3, 5, 14, 7, 9)},
        {"3/5/2008 2:07 pm", english, at(2008, 3, 5, 14, 7)},
        {"3/5/2008 12:00 AM", english, at(2008, 3, 5, 0, 0)},
        {"14:07", english, at(1899, 12, 30, 14, 7)},
        {"2 pm", english, at(1899, 12, 30, 14, 0)},
        {"14:07:09.5", english, at(1899, 12, 30, 14, 7, 9, 500)},
        {"2/29/2008", english, at(2008, 2, 29)},
        {"2/29/2007", english, std::nullopt},
        {"13/5/2008", english, std::nullopt},
        {"3/5/", english, std::nullopt},
        {"3/5/2008 25:00", english, std::nullopt},
        {"3/5/2008 13:00 pm", english, std::nullopt},
        {"3/5/2008x", english, std::nullopt},
        {"14", english, std::nullopt},
        {"", english, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TryStrToDateTime(c.text, c.settings), c.expected) << c.text;
}

// The expected window comes from the clock, so the test holds in any year. For example, if the
// current year is 2024, "1/1/49" must land in 1975 to 2073, so it reads as 2049.
TEST(TryStrToDateTime, PlacesTwoDigitYearsNearTheCurrentYear) {
    const int thisYear = DecodeDate(Now()).year;
    const auto read = [](int twoDigits) {
        // The tens and units digits are written separately, so 8 becomes "08" and 0 becomes "00",
        // keeping the year field two digits wide.
        const std::string text = "1/1/" + std::to_string(twoDigits / 10) + std::to_string(twoDigits % 10);
        return DecodeDate(*TryStrToDateTime(text, FormatSettings{})).year;
    };
    for (int yy : {0, 8, 49, 50, 99}) {
        const int year = read(yy);
        EXPECT_EQ(year % 100, yy);
        EXPECT_GE(year, thisYear - 50);
        EXPECT_LT(year, thisYear + 50);
    }
    // A two-field date is in the current year.
    EXPECT_EQ(DecodeDate(*TryStrToDateTime("3/5", FormatSettings{})).year, thisYear);
}

}  // namespace
}  // namespace tw
