#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw::testing {

// Decodes a bare -lh5- stream with liblhasa, the standard decoder: nothing when it
// fails or yields a different number of bytes than `size`.
std::optional<std::vector<uint8_t>> decodeWithLhasa(std::span<const uint8_t> stream, size_t size);

}  // namespace tw::testing
