#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw::lh5 {

enum class DecodeError {
    None,
    Truncated,       // the bits end before the data does
    BadTreeCount,    // a tree's symbol count or single symbol is out of range
    BadCodeLengths,  // the code lengths do not form a complete prefix code
    BadZeroRun,      // a run of zero code lengths passes the end of the tree
    EmptyBlock,      // a block of no codes where data is still expected
    BadDistance,     // a match reaches back before the start of the data
    TooLong,         // a match runs past the size of the data
};

// What went wrong, in words.
const char* describe(DecodeError error);

// Decodes `size` bytes of the -lh5- bit stream `in` and appends them to out. Every
// table, count and match is checked: bad data gives an error, never a read or write
// outside the buffers. With an error, out holds what was decoded before it. Bytes
// after the stream are not looked at.
DecodeError decodeLh5(std::span<const uint8_t> in, size_t size, std::vector<uint8_t>& out);

}  // namespace tw::lh5
