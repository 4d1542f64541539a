#pragma once

#include <cstdint>
#include <span>

// Code lengths and codes of the static Huffman trees of an -lh5- block.
namespace tw::lh5 {

// Optimal code lengths of at most maxBits bits for the symbols of non-zero frequency
// (package-merge); the others get 0. Returns the number of symbols used. Fewer than
// two symbols get no lengths: the block format sends such a tree as its symbol alone.
int buildCodeLengths(std::span<const uint32_t> frequencies, int maxBits, std::span<uint8_t> lengths);

// Canonical codes in the order the decoder assigns them: shorter codes first,
// equal lengths in symbol order.
void buildCodes(std::span<const uint8_t> lengths, std::span<uint16_t> codes);

}  // namespace tw::lh5
