/*
 * Checks the text-to-number helpers, which return 0 for any text they do not fully accept. Also
 * checks the tolerant float comparison and decimal integer formatting.
 */
#include "lib/numbers.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

FormatSettings withDecimal(const char* separator, const char* thousands) {
    FormatSettings settings;
    settings.DecimalSeparator = separator;
    settings.ThousandSeparator = thousands;
    return settings;
}

TEST(StrToInt64OrZero, TakesOnlySignAndDigits) {
    struct Case {
        const char* text;
        int64_t expected;
    };
    // Only an optional sign followed by digits is read. Spaces, a point, hex or a value past the
    // int64 range give 0, while both int64 limits are read.
    const Case cases[] = {
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"12abc", 0},
        {" 12", 0},
        {"12 ", 0},
        {"1.5", 0},
        {"$FF", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToInt64OrZero(c.text), c.expected) << c.text;
    // StrToIntOrZero also gives 0 beyond the 32-bit range.
    EXPECT_EQ(StrToIntOrZero("4294967296"), 0);
    EXPECT_EQ(StrToIntOrZero("-17"), -17);
}

TEST(StrToFloatOrZero, ReadsOnlyTheLocaleSeparator) {
    const FormatSettings dot = withDecimal(".", ",");
    const FormatSettings comma = withDecimal(",", ".");
    struct Case {
        const char* text;
        const FormatSettings& settings;
        double expected;
    };
    // Surrounding spaces and an exponent are accepted. A thousands separator is not, and inf and
    // nan count as invalid.
    const Case cases[] = {
        {"1.5", dot, 1.5}, {"1,5", dot, 0},       {"1,5", comma, 1.5},
        {"1.5", comma, 0}, {"1.234,5", comma, 0}, {" -2.25 ", dot, -2.25},
        {"+3", dot, 3},    {"1e3", dot, 1000},    {"39513.58844907", dot, 39513.58844907},
        {"", dot, 0},      {"abc", dot, 0},       {"1.5x", dot, 0},
        {"inf", dot, 0},   {"nan", dot, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(StrToFloatOrZero(c.text, c.settings), c.expected)
            << c.text << " with " << c.settings.DecimalSeparator;
    }
}

TEST(SameFloat, AllowsFiveThousandths) {
    // A difference of 0.005 still matches, while 0.0051 does not, for negative values as well.
    EXPECT_TRUE(SameFloat(1.0, 1.005));
    EXPECT_FALSE(SameFloat(1.0, 1.0051));
    EXPECT_TRUE(SameFloat(2.1, 2.1));
    EXPECT_TRUE(SameFloat(-1.0, -1.004));
}

TEST(IntToText, WritesDecimal) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-123), "-123");
    EXPECT_EQ(IntToText(INT64_MAX), "9223372036854775807");
}

}  // namespace
}  // namespace tw
