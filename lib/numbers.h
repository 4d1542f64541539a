#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/format_settings.h"

// Number parsing and small numeric helpers shared by the whole suite (the table
// store, the report reader and the print engine call these same routines).
namespace tw {

// An optional sign and decimal digits, nothing else; 0 when S is empty, not an
// integer or out of range.
int64_t StrToInt64OrZero(std::string_view s);
int StrToIntOrZero(std::string_view s);

// A decimal number written with the locale's decimal separator (blanks around it
// are allowed, an exponent too); 0 when it is not one. A text holding the other
// common separator is not a number in this locale.
double StrToFloatOrZero(std::string_view s, const FormatSettings& settings = DefaultFormatSettings());
bool TryStrToFloat(std::string_view s, double& value,
                   const FormatSettings& settings = DefaultFormatSettings());

std::string IntToText(int64_t n);

// True when the two differ by no more than 0.005.
bool SameFloat(double a, double b);

}  // namespace tw
