/*
 * Converts a Variant to text, a 32-bit integer or a Boolean. VarToStr visits every alternative
 * with one overloaded set of lambdas, while VarToInt and VarToBool test the alternatives in turn
 * and share decimalInteger for parsing text.
 */
#include "lib/variant.h"

#include <charconv>
#include <limits>

#include "lib/date_text.h"
#include "lib/float_format.h"
#include "lib/numbers.h"
#include "lib/strings.h"

namespace tw {
namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Clang before 17 does not deduce an aggregate's arguments by itself.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// An optional sign and decimal digits, blanks around them allowed.
std::optional<int64_t> decimalInteger(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view digits = trimmed;
    // from_chars rejects a leading '+', so it is removed first; a '-' right after it would
    // otherwise parse "+-3" as -3, so that case is refused.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return std::nullopt;
    }
    int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Empty digits ("" or "+"), a value beyond int64 range, or trailing characters as in "12abc"
    // all give nullopt.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

// A single-precision number written to the digits it really has: 1.1f is "1.1",
// not the 1.10000002384186 of its double.
std::string singleText(float value) {
    char buffer[32];
    // to_chars without a format writes the shortest text that reads back as the same float;
    // parsing that text as a double gives the double nearest to 1.1, not the widened float.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, written.ptr, shortest);
    return FormatFloat("", shortest);
}

}  // namespace

std::string VarToStr(const Variant& value) {
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string(); },
                          [](bool b) { return std::string(b ? "True" : "False"); },
                          [](int32_t n) { return IntToText(n); },
                          [](int64_t n) { return IntToText(n); },
                          [](float f) { return singleText(f); },
                          [](double d) { return FormatFloat("", d); },
                          [](VarDateTime d) { return FormatDateTime("c", d.value); },
                          [](const std::string& s) { return s; },
                      },
                      value.data());
}

// A Variant holds one alternative, so at most one of these assignments happens; bool, float,
// double and date-time leave number empty and give nullopt. The range check turns 2^40 into
// nullopt.
std::optional<int32_t> VarToInt(const Variant& value) {
    std::optional<int64_t> number;
    if (const auto* n = value.get<int32_t>()) number = *n;
    if (const auto* n = value.get<int64_t>()) number = *n;
    if (const auto* s = value.get<std::string>()) number = decimalInteger(*s);
    if (!number || *number < std::numeric_limits<int32_t>::min() ||
        *number > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*number);
}

std::optional<bool> VarToBool(const Variant& value) {
    if (const auto* b = value.get<bool>()) return *b;
    if (const auto* n = value.get<int32_t>()) return *n != 0;
    if (const auto* n = value.get<int64_t>()) return *n != 0;
    // Text is tried as "True", then "False", ignoring case and blanks, and last as a decimal
    // integer: "2" is true, and "yes" falls through to nullopt.
    if (const auto* s = value.get<std::string>()) {
        if (SameText(Trim(*s), "True")) return true;
        if (SameText(Trim(*s), "False")) return false;
        if (const auto number = decimalInteger(*s)) return *number != 0;
    }
    return std::nullopt;
}

}  // namespace tw
