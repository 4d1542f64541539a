/*
 * Tests the kinds a Variant keeps apart and its conversions to text, integer and Boolean, where
 * anything that cannot be converted yields nullopt.
 */
#include "lib/variant.h"

#include <gtest/gtest.h>

#include "lib/date_time.h"
#include "lib/format_settings.h"

namespace tw {
namespace {

TEST(Variant, TellsADateTimeFromADoubleAndATextFromABoolean) {
    EXPECT_TRUE(Variant(VarDateTime{1.0}).is<VarDateTime>());
    EXPECT_TRUE(Variant(1.0).is<double>());
    EXPECT_NE(Variant(VarDateTime{1.0}), Variant(1.0));
    EXPECT_TRUE(Variant("text").is<std::string>());  // not a Boolean
    EXPECT_TRUE(Variant().isEmpty());
}

TEST(Variant, ConvertsToText) {
    FormatSettings comma;
    comma.DecimalSeparator = ",";
    SetDefaultFormatSettings(comma);
    EXPECT_EQ(VarToStr(true), "True");
    EXPECT_EQ(VarToStr(false), "False");
    EXPECT_EQ(VarToStr(-42), "-42");
    EXPECT_EQ(VarToStr(int64_t{1} << 40), "1099511627776");
    EXPECT_EQ(VarToStr(1.1f), "1,1");
    EXPECT_EQ(VarToStr(0.1), "0,1");
    EXPECT_EQ(VarToStr(Variant()), "");
    EXPECT_EQ(VarToStr("as is"), "as is");
    SetDefaultFormatSettings(FormatSettings{});
    EXPECT_EQ(VarToStr(VarDateTime{*TryEncodeDate(2008, 3, 5)}), "3/5/2008");
}

TEST(Variant, ConvertsToIntegerOnlyWhatIsANumber) {
    EXPECT_EQ(VarToInt(12), 12);
    EXPECT_EQ(VarToInt(int64_t{-5}), -5);
    // 2^40 is outside the 32-bit range, so the conversion gives nullopt rather than a truncated
    // value.
    EXPECT_EQ(VarToInt(int64_t{1} << 40), std::nullopt);
    EXPECT_EQ(VarToInt("12"), 12);
    EXPECT_EQ(VarToInt(" -7 "), -7);
    EXPECT_EQ(VarToInt("+3"), 3);
    for (const char* text : {"abc", "", "12abc", "1.5", "+-3", "99999999999"}) {
        EXPECT_EQ(VarToInt(text), std::nullopt) << text;
    }
    EXPECT_EQ(VarToInt(true), std::nullopt);
}

TEST(Variant, ConvertsToBooleanOnlyWhatIsOne) {
    EXPECT_EQ(VarToBool(true), true);
    EXPECT_EQ(VarToBool(5), true);
    EXPECT_EQ(VarToBool(0), false);
    EXPECT_EQ(VarToBool("TRUE"), true);
    EXPECT_EQ(VarToBool("false"), false);
    EXPECT_EQ(VarToBool("2"), true);
    EXPECT_EQ(VarToBool("0"), false);
    EXPECT_EQ(VarToBool("yes"), std::nullopt);
    EXPECT_EQ(VarToBool(""), std::nullopt);
    // A double converts to neither true nor false.
    EXPECT_EQ(VarToBool(1.0), std::nullopt);
}

}  // namespace
}  // namespace tw
