/*
 * Finds earlier copies of the bytes at a position using hash chains. head_ maps a hash of three
 * bytes to the newest position + 1 with that hash, and prev_ links each position to the one before
 * it. The caller must search a position before inserting it, so that a position never matches
 * itself, and must insert positions in rising order.
 */
#include "print/document/match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "print/document/lh5_format.h"

namespace tw::lh5 {

namespace {

// 15 bits give head_ 32768 entries.
constexpr int kHashBits = 15;
// Twice the dictionary: an entry is overwritten only once its position is out of reach.
constexpr uint32_t kPrevMask = 2 * kDicSize - 1;

// How many bytes of a and b agree, up to limit.
int commonLength(const uint8_t* a, const uint8_t* b, int limit) {
    int n = 0;
    while (n + 8 <= limit) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        // On a little-endian host the lowest set bit of x ^ y lies in the first byte that differs.
        if (x != y) return n + std::countr_zero(x ^ y) / 8;
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

}  // namespace

MatchFinder::MatchFinder(std::span<const uint8_t> data, int maxChain)
    : data_(data), maxChain_(maxChain), head_(size_t{1} << kHashBits, 0), prev_(2 * kDicSize, 0) {}

uint32_t MatchFinder::hashAt(uint32_t pos) const {
    const uint32_t key = (uint32_t{data_[pos]} << 16) | (uint32_t{data_[pos + 1]} << 8) | data_[pos + 2];
    return (key * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::insert(uint32_t pos) {
    const uint32_t hash = hashAt(pos);
    prev_[pos & kPrevMask] = head_[hash];
    // The value 0 marks an empty head, so positions are stored plus one.
    head_[hash] = pos + 1;
}

Match MatchFinder::longest(uint32_t pos, int longerThan) const {
    const int limit = static_cast<int>(std::min<size_t>(kMaxMatch, data_.size() - pos));
    // Only matches of at least 3 bytes that are longer than longerThan are wanted. When that
    // already reaches the limit, no search can succeed.
    Match best{std::max(longerThan, kThreshold - 1), 0};
    if (best.length >= limit) return {};
    const uint8_t* current = data_.data() + pos;
    // Entries older than 8192 bytes are out of reach. The ring of 16384 still holds them, so the
    // chain is never followed into entries that have been overwritten.
    const uint32_t oldest = pos > static_cast<uint32_t>(kDicSize) ? pos - kDicSize : 0;
    uint32_t entry = head_[hashAt(pos)];
    for (int chain = maxChain_; entry != 0 && entry - 1 >= oldest && chain > 0; --chain) {
        const uint32_t candidate = entry - 1;
        const uint8_t* earlier = data_.data() + candidate;
        // The byte that would make this match longer than the best is checked first.
        if (earlier[best.length] == current[best.length] && earlier[0] == current[0]) {
            const int length = commonLength(earlier, current, limit);
            if (length > best.length) {
                best = {length, static_cast<int>(pos - candidate)};
                if (length == limit) break;
            }
        }
        entry = prev_[candidate & kPrevMask];
    }
    // A distance of 0 means nothing beat the starting length.
    return best.distance != 0 ? best : Match{};
}

}  // namespace tw::lh5
