// Cell texts that a sheet stores as numbers, and the formats that show them as
// they were printed, in an English and a German locale.
#include "print/report/core/excel_numbers.h"

#include <gmock/gmock.h>

namespace tw {
namespace {

// German settings swap the separators: a comma for decimals and a point for thousands.
FormatSettings germanNumbers() {
    FormatSettings settings;
    settings.DecimalSeparator = ",";
    settings.ThousandSeparator = ".";
    return settings;
}

struct NumberCase {
    const char* text;
    std::optional<double> value;
    const char* format;
};

// Each case gives its text, the expected value (or none when the text must stay text) and the
// format; the format is checked only when a number comes back.
void expectNumbers(const std::vector<NumberCase>& cases, const FormatSettings& settings) {
    for (const NumberCase& each : cases) {
        const std::optional<ExcelNumber> number = ExcelNumberOf(each.text, settings);
        ASSERT_EQ(number.has_value(), each.value.has_value()) << each.text;
        if (!number) continue;
        EXPECT_DOUBLE_EQ(number->value, *each.value) << each.text;
        EXPECT_EQ(number->format, each.format) << each.text;
    }
}

// Formats repeat the text's shape: each digit becomes 0, the currency sign, separators and percent
// stay, and a minus sign is left out. A misplaced separator, an exponent, a leading blank, a time
// or a bare sign yields no number.
TEST(ExcelNumbersTest, EnglishTexts) {
    expectNumbers(
        {
            {"$1,234.50", 1234.5, "$0,000.00"},
            {"12", 12, "00"},
            {"0012", 12, "0000"},
            {"-12", -12, "00"},  // the sheet writes the minus sign itself
            {"-$12", -12, "$00"},
            {"$-12", -12, "$00"},
            {"12%", 0.12, "00%"},  // a percent format multiplies by 100
            {"-2.5%", -0.025, "0.0%"},
            {"$1,234,567", 1234567, "$0,000,000"},
            {"-1,234", -1234, "0,000"},
            {"1,23", std::nullopt, ""},  // a separator not in its place: text
            {"12,34", std::nullopt, ""},
            {",123", std::nullopt, ""},
            {"1.2,3", std::nullopt, ""},
            {"1.", std::nullopt, ""},
            {"-", std::nullopt, ""},
            {"$", std::nullopt, ""},
            {"%", std::nullopt, ""},
            {"-$-5", std::nullopt, ""},
            {"1e5", std::nullopt, ""},
            {" 12", std::nullopt, ""},
            {"12:30", std::nullopt, ""},
            {"Micropause", std::nullopt, ""},
            {"", std::nullopt, ""},
        },
        FormatSettings());
}

// German text is read with its own separators, but its format is written with a comma for
// thousands and a point for decimals; English-style text is rejected.
TEST(ExcelNumbersTest, GermanTextsGetTheSheetsNotation) {
    expectNumbers(
        {
            {"1.234,50", 1234.5, "0,000.00"},
            {"$1.234,50", 1234.5, "$0,000.00"},
            {"2,5%", 0.025, "0.0%"},
            {"1.234.567", 1234567, "0,000,000"},
            {"1,234.50", std::nullopt, ""},
            {"1.23", std::nullopt, ""},
        },
        germanNumbers());
}

// Separators are removed only when each one is followed by exactly three digits before the decimal
// separator or the end, and none starts the number. Otherwise the text comes back unchanged, as
// with 12,345,67 or 1,234.5,6.
TEST(ExcelNumbersTest, ThousandSeparatorsGoOnlyFromTheirPlaces) {
    const FormatSettings english;
    EXPECT_EQ(StripThousandSeparators("1,234,567.5", english), "1234567.5");
    EXPECT_EQ(StripThousandSeparators("-1,234", english), "-1234");
    EXPECT_EQ(StripThousandSeparators("1,23", english), "1,23");
    EXPECT_EQ(StripThousandSeparators("12,345,67", english), "12,345,67");
    EXPECT_EQ(StripThousandSeparators("1,234.5,6", english), "1,234.5,6");
    EXPECT_EQ(StripThousandSeparators(",123", english), ",123");
    EXPECT_EQ(StripThousandSeparators("1234", english), "1234");
    EXPECT_EQ(StripThousandSeparators("1.234,5", germanNumbers()), "1234,5");
}

}  // namespace
}  // namespace tw
