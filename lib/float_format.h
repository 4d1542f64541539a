#pragma once

#include <string>
#include <string_view>

#include "lib/format_settings.h"

namespace tw {

// Writes a number by a pattern such as "0.0#######", "#0.##", "#,###" or "$0.00":
//   0   a digit that is always written       #   a digit written only when needed
//   .   the locale's decimal separator        ,   anywhere before it: group thousands
//   ;   separates the sections for positive; negative; zero values
//   "..." '...' literal text; any other character is copied where it stands.
// Digits beyond the integer placeholders are all written at the first one. Rounds
// half away from zero. An empty pattern writes the number in general form.
std::string FormatFloat(std::string_view pattern, double value,
                        const FormatSettings& settings = DefaultFormatSettings());

}  // namespace tw
