#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "lib/date_time.h"

// The loosely typed value that the registry component and the settings store read
// and write: what is stored decides the type of what is read, and the type of what
// is written decides how it is stored.
namespace tw {

// A date-time in a Variant, kept apart from a plain double.
struct VarDateTime {
    TDateTime value = 0;
    bool operator==(const VarDateTime&) const = default;
};

class Variant {
  public:
    using Data =
        std::variant<std::monostate, bool, int32_t, int64_t, float, double, VarDateTime, std::string>;

    Variant() = default;  // empty
    Variant(bool value) : data_(value) {}
    Variant(int32_t value) : data_(value) {}
    Variant(int64_t value) : data_(value) {}
    Variant(float value) : data_(value) {}
    Variant(double value) : data_(value) {}
    Variant(VarDateTime value) : data_(value) {}
    Variant(std::string value) : data_(std::move(value)) {}
    Variant(const char* value) : data_(std::string(value)) {}

    const Data& data() const { return data_; }
    bool isEmpty() const { return std::holds_alternative<std::monostate>(data_); }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(data_);
    }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&data_);
    }

    bool operator==(const Variant&) const = default;

  private:
    Data data_;
};

// The value as text: "True"/"False", integers in decimal, floating-point numbers in
// general form with the locale's decimal separator (a single-precision one to its
// own 7 digits), a date-time by the short date and long time formats; empty for an
// empty Variant.
std::string VarToStr(const Variant& value);

// An integer, a 64-bit integer within range, or a text holding a decimal integer.
std::optional<int32_t> VarToInt(const Variant& value);

// A Boolean; an integer (not 0 is true); a text "True" or "False" in any case, or
// one holding a decimal integer.
std::optional<bool> VarToBool(const Variant& value);

}  // namespace tw
