/*
 * Moves 4- and 8-byte numbers to and from little-endian bytes through their bit pattern, so the
 * stored bytes are the same on any host.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The report document file stores its numbers little-endian, doubles as IEEE 754.
namespace tw::le {

template <typename T>
void store(uint8_t* at, T value) {
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    // Rejects types of other sizes. For example, int16_t would be paired with uint32_t and fail
    // here.
    static_assert(sizeof(T) == sizeof(Bits));
    const auto bits = std::bit_cast<Bits>(value);
    // Byte i takes bits 8i to 8i+7, so an int32_t of 1 is stored as 01 00 00 00.
    for (size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

template <typename T>
T load(const uint8_t* at) {
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    static_assert(sizeof(T) == sizeof(Bits));
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<Bits>(at[i]) << (8 * i);
    return std::bit_cast<T>(bits);
}

}  // namespace tw::le
