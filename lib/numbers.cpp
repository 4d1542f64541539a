/*
 * Parses integers and decimal numbers with std::from_chars, turning every failure into 0 or false,
 * and adds a float comparison with a tolerance. StrToIntOrZero narrows the 64-bit parse, and
 * StrToFloatOrZero wraps TryStrToFloat.
 */
#include "lib/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "lib/strings.h"

namespace tw {

int64_t StrToInt64OrZero(std::string_view s) {
    // from_chars does not accept a leading '+', so it is removed here; "+" alone, "+-5" and "++5"
    // must then still fail, hence the digit check.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() < '0' || s.front() > '9') return 0;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used: "12a" gives 0, and so does an overflowing value, which
    // from_chars reports as out of range.
    if (error != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

int StrToIntOrZero(std::string_view s) {
    const int64_t value = StrToInt64OrZero(s);
    // Values outside int give 0 rather than a truncated number: 3000000000 gives 0.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

bool TryStrToFloat(std::string_view s, double& value, const FormatSettings& settings) {
    std::string text = Trim(s);
    if (text.empty()) return false;
    // Only the locale's separator may mark the decimals: a '.' in a ',' locale (or the
    // other way round) makes the text no number rather than a misread one.
    if (settings.DecimalSeparator != ".") {
        if (text.find('.') != std::string::npos) return false;
        // In a ',' locale "3,5" becomes "3.5" for from_chars, while "3.5" was already rejected
        // above.
        text = ReplaceAll(text, settings.DecimalSeparator, ".");
    }
    if (text.front() == '+') text.erase(0, 1);
    // Only one '+' is allowed; a lone "-" is rejected because from_chars would fail on it anyway.
    if (text.empty() || text.front() == '+' || (text.front() == '-' && text.size() == 1)) return false;
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars accepts "inf" and "nan"; isfinite turns those into a failure.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

double StrToFloatOrZero(std::string_view s, const FormatSettings& settings) {
    double value = 0;
    return TryStrToFloat(s, value, settings) ? value : 0.0;
}

std::string IntToText(int64_t n) {
    return std::to_string(n);
}

bool SameFloat(double a, double b) {
    // The difference is taken in long double. 1.00 against 1.004 is the same; 1.00 against 1.01 is
    // not.
    return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) <= 0.005L;
}

}  // namespace tw
