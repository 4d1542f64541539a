#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/format_settings.h"

namespace tw {

// Text without the locale's thousand separators when they stand where thousand
// separators go (every fourth character of the integer part counted from its
// right, "1,234,567"); otherwise, or when one stands in the fraction or at the
// start, the text as it is.
std::string StripThousandSeparators(std::string_view text, const FormatSettings& settings);

// A cell text that reads as a number, as a sheet stores it: the value, and the
// number format that shows it as it was printed.
struct ExcelNumber {
    double value = 0;
    std::string format;  // in the sheet's own notation: "." decimals, "," thousands
};

// The number a cell text holds, read with the locale's separators: digits with
// an optional leading "-", thousand separators and decimals, optionally after
// "$", "-$" or "$-" and before "%". Every digit becomes "0" in the format, so
// $1,234.50 is 1234.5 shown as $0,000.00; -$12 is -12 shown as $00 (the sheet
// writes the minus sign); 12% is 0.12 shown as 00%. Nothing for any other text.
std::optional<ExcelNumber> ExcelNumberOf(std::string_view text, const FormatSettings& settings);

}  // namespace tw
