#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "print/document/bit_writer.h"
#include "print/document/lh5_format.h"

namespace tw::lh5 {

// The code frequencies of a run of literals and matches.
struct CodeStatistics {
    std::array<uint32_t, kNC> chars{};
    std::array<uint32_t, kNP> positions{};
    uint32_t codes = 0;

    void add(const CodeStatistics& other);
    // About how many bits the run takes as a block of its own, trees included.
    double estimatedBits() const;
};

// Collects literals and matches and sends them in blocks, each with Huffman trees
// built from its own code frequencies. A block ends where the codes that follow are
// cheaper to send with trees of their own.
class BlockEncoder {
  public:
    explicit BlockEncoder(BitWriter& bits) : bits_(bits) {}

    void literal(uint8_t byte) { add(byte, 0); }
    void match(int length, int distance) { add(static_cast<uint16_t>(lengthCode(length)), distance - 1); }

    // Sends every code collected so far.
    void flush();

  private:
    struct Code {
        uint16_t symbol;    // a literal or a length code
        uint16_t position;  // distance - 1 of a match
    };

    void add(uint16_t symbol, int position);
    void closeChunk();
    void sendBlock();
    void sendCharacterTrees();
    void sendPositionTree();
    void sendCodeLengths(const std::array<uint8_t, kNT>& treeLengths,
                         const std::array<uint16_t, kNT>& treeCodes);
    void sendTreeLengths(const uint8_t* lengths, int count, int countBits, int special);

    BitWriter& bits_;
    std::vector<Code> codes_;  // the codes of the block, then those of the chunk
    CodeStatistics block_;
    CodeStatistics chunk_;  // the codes collected since the block was last extended
    std::array<uint8_t, kNC> charLen_{};
    std::array<uint16_t, kNC> charCode_{};
    std::array<uint8_t, kNP> posLen_{};
    std::array<uint16_t, kNP> posCode_{};
};

}  // namespace tw::lh5
