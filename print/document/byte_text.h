#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tw {

// True when the bytes at `offset` spell `text` (signatures and markers in files).
inline bool HasTextAt(std::span<const uint8_t> bytes, size_t offset, std::string_view text) {
    if (bytes.size() < offset || bytes.size() - offset < text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (bytes[offset + i] != static_cast<uint8_t>(text[i])) return false;
    }
    return true;
}

}  // namespace tw
