#pragma once

#include <cstdint>
#include <initializer_list>

namespace tw {

// A set of the values of a small enumeration (at most 32 values), as the engine's
// style, border and rule options are sets of flags.
template <typename Enum>
class EnumSet {
  public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> values) {
        for (Enum value : values)
            bits_ |= bit(value);
    }

    constexpr bool Contains(Enum value) const { return (bits_ & bit(value)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool Intersects(EnumSet other) const { return (bits_ & other.bits_) != 0; }

    constexpr EnumSet& operator+=(Enum value) {
        bits_ |= bit(value);
        return *this;
    }
    constexpr EnumSet& operator-=(Enum value) {
        bits_ &= ~bit(value);
        return *this;
    }
    constexpr EnumSet operator+(Enum value) const { return EnumSet(*this) += value; }
    constexpr EnumSet operator-(Enum value) const { return EnumSet(*this) -= value; }
    constexpr bool operator==(const EnumSet&) const = default;

  private:
    static constexpr uint32_t bit(Enum value) { return uint32_t{1} << static_cast<unsigned>(value); }
    uint32_t bits_ = 0;
};

}  // namespace tw
