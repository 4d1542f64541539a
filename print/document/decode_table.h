#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "print/document/bit_reader.h"
#include "print/document/lh5_format.h"

namespace tw::lh5 {

// Decodes the symbols of one Huffman tree of an -lh5- block: codes up to fastBits
// long by one table look-up, longer ones by their canonical ranges.
class DecodeTable {
  public:
    explicit DecodeTable(int fastBits) : fastBits_(fastBits), fast_(size_t{1} << fastBits) {}

    // A tree of one symbol: it takes no bits.
    void setSingle(int symbol) { single_ = symbol; }

    // False when the lengths (at most 16 each) do not form a complete prefix code.
    bool build(std::span<const uint8_t> lengths);

    // The next symbol; every bit pattern decodes once the table is built.
    int decode(BitReader& bits) const;

  private:
    struct Entry {
        uint16_t symbol;
        uint8_t length;  // 0 for the prefix of a code longer than fastBits
    };

    int fastBits_;
    int single_ = -1;
    std::vector<Entry> fast_;
    std::array<uint32_t, kMaxCodeBits + 1> count_{};
    std::array<uint32_t, kMaxCodeBits + 1> first_{};   // the first code of each length
    std::array<uint32_t, kMaxCodeBits + 1> offset_{};  // where each length starts in sorted_
    std::array<uint16_t, kNC> sorted_{};               // symbols by length, then by value
};

}  // namespace tw::lh5
