#pragma once

#include <bit>

// The fixed parameters of the -lh5- method (LZSS over an 8 KiB dictionary, static
// Huffman codes per block), shared by the encoder and the decoder.
namespace tw::lh5 {

inline constexpr int kDicBit = 13;
inline constexpr int kDicSize = 1 << kDicBit;  // a match reaches at most this far back
inline constexpr int kMaxMatch = 256;
inline constexpr int kThreshold = 3;  // shortest match
// Character and length codes: 256 literals, then match lengths 3..256 as length + 253.
inline constexpr int kNC = 256 + kMaxMatch - kThreshold + 1;
inline constexpr int kNP = kDicBit + 1;  // position codes: the bit length 0..13 of distance - 1
inline constexpr int kNT = 19;           // codes of the code-length tree
inline constexpr int kCBit = 9;
inline constexpr int kTBit = 5;
inline constexpr int kPBit = 4;
// The code-length tree is followed by a 2-bit count of zero lengths after its third length.
inline constexpr int kTreeSpecial = 3;
inline constexpr int kMaxCodeBits = 16;
inline constexpr int kMaxBlockCodes = 0xFFFF;  // a block's code count is a 16-bit field

// The length code of a match (codes 256..509).
constexpr int lengthCode(int length) {
    return length + 256 - kThreshold;
}
constexpr int matchLength(int code) {
    return code - 256 + kThreshold;
}

// The position code of P = distance - 1: the bit length of P.
constexpr int positionCode(unsigned p) {
    return static_cast<int>(std::bit_width(p));
}

}  // namespace tw::lh5
