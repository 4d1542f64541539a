#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tw::lh5 {

// Compresses data into an -lh5- bit stream appended to out (no size field), padded
// with zero bits to a whole byte. Nothing is written for empty data. Data must be
// below 4 GiB.
void encodeLh5(std::span<const uint8_t> data, std::vector<uint8_t>& out);

}  // namespace tw::lh5
