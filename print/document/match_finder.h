#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tw::lh5 {

struct Match {
    int length = 0;
    int distance = 0;  // 1..8192 back from the current position
};

// Longest-match search over the dictionary of the last 8192 bytes, with hash chains
// of the positions that begin with the same three bytes.
class MatchFinder {
  public:
    // Data must stay alive and below 4 GiB.
    explicit MatchFinder(std::span<const uint8_t> data, int maxChain);

    // The longest match at pos that is longer than `longerThan`, searched before pos
    // is inserted; length 0 when there is none. Pos must have 3 bytes after it.
    Match longest(uint32_t pos, int longerThan) const;

    // Adds pos (with 3 bytes after it) to the chains, after it has been searched.
    void insert(uint32_t pos);

  private:
    uint32_t hashAt(uint32_t pos) const;

    std::span<const uint8_t> data_;
    int maxChain_;
    std::vector<uint32_t> head_;  // position + 1 of the newest entry per hash; 0 = none
    std::vector<uint32_t> prev_;  // position + 1 of the previous entry, a ring indexed by position
};

}  // namespace tw::lh5
