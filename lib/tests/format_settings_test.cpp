/*
 * Checks that FormatSettings::FromLocale reads separators, date and time patterns, AM/PM text and
 * month and day names from a system locale. It also checks that the date, float and parse helpers
 * then follow those settings. Locale tests first compile their locale with localedef and are
 * skipped when that fails; the other tests need no locale. The last test replaces the process-wide
 * defaults that the helpers use when no settings are passed.
 */
#include "lib/format_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/date_text.h"
#include "lib/files.h"
#include "lib/float_format.h"
#include "lib/numbers.h"

namespace tw {
namespace {

// Compiles the named locales into a private folder and points LOCPATH at it, so
// the tests do not depend on which locales the machine has generated.
class LocaleTest : public ::testing::Test {
  protected:
    // Builds the locale from its source definition under the test's temporary folder. LOCPATH is
    // pointed at that folder only once the locale exists there, so FromLocale can find it.
    static bool compile(const std::string& name, const std::string& source) {
        const std::string folder = GetTempFolder() + "locales";
        std::filesystem::create_directories(folder);
        const std::string command =
            "localedef -i " + source + " -f UTF-8 " + folder + "/" + name + " >/dev/null 2>&1";
        // A non-zero exit alone does not fail the build: the locale still counts as built when its
        // folder was written.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder + "/" + name)) return false;
        setenv("LOCPATH", folder.c_str(), 1);
        return true;
    }
};

TEST_F(LocaleTest, GermanWritesCommaDecimalsAndDottedDates) {
    if (!compile("de_DE.UTF-8", "de_DE")) GTEST_SKIP() << "localedef cannot build de_DE";
    const FormatSettings german = FormatSettings::FromLocale("de_DE.UTF-8");
    EXPECT_EQ(german.DecimalSeparator, ",");
    EXPECT_EQ(german.ThousandSeparator, ".");
    EXPECT_EQ(german.DateSeparator, ".");
    EXPECT_EQ(german.TimeSeparator, ":");
    // The pattern keeps '/' and ':' as placeholders. The formatting check below shows them
    // replaced by the locale's separators, so 5 March 2008 prints as 05.03.08.
    EXPECT_EQ(german.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(german.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(german.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(german.LongMonthNames[0], "Januar");
    EXPECT_EQ(german.LongDayNames[0], "Sonntag");

    const TDateTime stamp = ComposeDateTime(*TryEncodeDate(2008, 3, 5), *TryEncodeTime(14, 7, 9, 46));
    EXPECT_EQ(FormatDateTime("dd/mm/yy hh:nn:ss.zzz", stamp, german), "05.03.08 14:07:09.046");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, german), "1.234,50");
    EXPECT_DOUBLE_EQ(StrToFloatOrZero("1,5", german), 1.5);
    // Only the decimal separator is read, so the point makes this text invalid and the result is
    // the zero fallback.
    EXPECT_EQ(StrToFloatOrZero("1.5", german), 0.0);
    EXPECT_EQ(TryStrToDateTime("05.03.2008", german), TryEncodeDate(2008, 3, 5));
}

TEST_F(LocaleTest, AmericanEnglishHasATwelveHourClock) {
    if (!compile("en_US.UTF-8", "en_US")) GTEST_SKIP() << "localedef cannot build en_US";
    const FormatSettings american = FormatSettings::FromLocale("en_US.UTF-8");
    EXPECT_EQ(american.ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(american.LongTimeFormat, "hh:nn:ss AMPM");
    EXPECT_EQ(american.TimePMString, "PM");
    const TDateTime stamp = ComposeDateTime(*TryEncodeDate(2008, 3, 5), *TryEncodeTime(14, 7, 9, 0));
    // The 'c' pattern joins the short date and the long time, so hour 14 prints as 02 followed by
    // the PM text.
    EXPECT_EQ(FormatDateTime("c", stamp, american), "03/05/2008 02:07:09 PM");
}

TEST(FormatSettings, PlainAndUnknownLocalesGiveEnglishDefaults) {
    const FormatSettings english;
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        const FormatSettings settings = FormatSettings::FromLocale(name);
        EXPECT_EQ(settings.DecimalSeparator, english.DecimalSeparator) << name;
        EXPECT_EQ(settings.ShortDateFormat, english.ShortDateFormat) << name;
    }
    // With no argument the locale comes from the environment, so LC_ALL=C must yield the English
    // defaults.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(FormatSettings::FromLocale().ShortDateFormat, english.ShortDateFormat);
}

TEST(FormatSettings, DefaultsCanBeReplacedAtStart) {
    FormatSettings custom;
    custom.DecimalSeparator = ",";
    SetDefaultFormatSettings(custom);
    // SetDefaultFormatSettings swaps the settings used by calls that pass none, so '2,5' now reads
    // as 2.5.
    EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ",");
    EXPECT_DOUBLE_EQ(StrToFloatOrZero("2,5"), 2.5);
}

}  // namespace
}  // namespace tw
