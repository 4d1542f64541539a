/*
 * Checks FormatFloat patterns. '0' is a forced digit, '#' an optional one, and ',' groups
 * thousands. Quoted text is copied as is, and up to three ';' sections serve positive, negative
 * and zero values. The separators come from FormatSettings.
 */
#include "lib/float_format.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(FormatFloat, WritesThePatternsTheSuiteUses) {
    FormatSettings english;
    FormatSettings german;
    german.DecimalSeparator = ",";
    german.ThousandSeparator = ".";
    struct Case {
        const char* pattern;
        double value;
        const FormatSettings& settings;
        const char* expected;
    };
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3, and the exactly stored 0.125 gives
    // 0.13. "#,###" of 0 is empty. A negative that rounds to zero shows no sign. The zero section
    // also serves 0.01, which rounds to zero at one decimal. The minus goes before a leading
    // literal such as '$'. '-' between digits is copied in place.
    const Case cases[] = {
        {"0.0#######", 39513.5, english, "39513.5"},
        {"0.0#######", 39513.0, english, "39513.0"},
        {"0.0#######", 39513.588449074, english, "39513.58844907"},
        {"0.0#######", 39513.588449074, german, "39513,58844907"},
        {"0.0#######", 0.000000004, english, "0.0"},
        {"0.0#######", 0.000000005, english, "0.00000001"},
        {"#0.##", 5, english, "5"},
        {"#0.##", 5.5, english, "5.5"},
        {"#0.##", 5.456, english, "5.46"},
        {"#0.##", 0.004, english, "0"},
        {"0.##", 12.345, english, "12.35"},
        {"#,###", 1234567, english, "1,234,567"},
        {"#,###", 1234567, german, "1.234.567"},
        {"#,###", 123, english, "123"},
        {"#,###", 0, english, ""},
        {"#,###\" KB\"", 0, english, " KB"},
        {"#,###\" KB\"", 2097152, english, "2,097,152 KB"},
        {"$0.00", 3.5, english, "$3.50"},
        {"$0.00", 0.125, english, "$0.13"},
        {"$0.00", -3.5, english, "-$3.50"},
        {"0.00", -0.001, english, "0.00"},
        {"000", 7, english, "007"},
        {"0", 2.5, english, "3"},
        {"0", -2.5, english, "-3"},
        {"0", 999.6, english, "1000"},
        {"0.0;(0.0)", -1.25, english, "(1.3)"},
        {"0.0;(0.0);\"zero\"", 0, english, "zero"},
        {"0.0;(0.0);\"zero\"", 0.01, english, "zero"},
        {"0-00", 1234, english, "12-34"},
        {"'#'0", 5, english, "#5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.pattern, c.value, c.settings), c.expected)
            << c.pattern << " of " << c.value << " with " << c.settings.DecimalSeparator;
    }
}

// An empty pattern writes the general form with the locale's decimal separator. NaN and negative
// infinity come out as "NAN" and "-INF". The last two calls pass no settings.
TEST(FormatFloat, WritesSpecialValuesAndGeneralForm) {
    FormatSettings german;
    german.DecimalSeparator = ",";
    EXPECT_EQ(FormatFloat("", 1.5, german), "1,5");
    EXPECT_EQ(FormatFloat("0.0", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.0", -std::numeric_limits<double>::infinity()), "-INF");
}

}  // namespace
}  // namespace tw
