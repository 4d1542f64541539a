#include "print/document/lh5_encoder.h"

#include "print/document/bit_writer.h"
#include "print/document/block_encoder.h"
#include "print/document/cost_model.h"
#include "print/document/lh5_format.h"
#include "print/document/match_finder.h"

namespace tw::lh5 {

namespace {

// How many chain entries a search looks at: deep enough to find nearly every long
// match in the 8 KiB dictionary, bounded for data with many equal prefixes.
constexpr int kMaxChain = 1024;
// Matches up to this long are weighed against sending their bytes as literals.
constexpr int kShortMatch = 4;
// A short match is kept only when it saves at least this many bits: the estimate
// favours matches, and a literal left in place often starts a better match.
constexpr double kShortMatchMargin = 2.0;

}  // namespace

void encodeLh5(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
    if (data.empty()) return;
    BitWriter bits(out);
    BlockEncoder block(bits);
    MatchFinder finder(data, kMaxChain);
    CostModel costs;
    const auto size = static_cast<uint32_t>(data.size());
    const auto searchable = [size](uint32_t pos) { return pos + kThreshold <= size; };
    const auto worthwhile = [&](uint32_t pos, const Match& match) {
        return match.length > kShortMatch ||
               costs.matchBits(match.length, match.distance) + kShortMatchMargin <
                   costs.literalBits(data.subspan(pos, static_cast<size_t>(match.length)));
    };

    // One step of lazy matching: the match found at a position is sent only when the
    // next position has no longer one; otherwise its first byte goes as a literal.
    Match pending;  // the match at pos - 1 when havePending
    bool havePending = false;
    uint32_t pos = 0;
    while (pos < size) {
        Match current;
        if (searchable(pos)) {
            current = finder.longest(pos, pending.length);
            if (current.length != 0 && !worthwhile(pos, current)) current = {};
            finder.insert(pos);
        }
        if (havePending && pending.length >= kThreshold && current.length <= pending.length) {
            block.match(pending.length, pending.distance);
            costs.addMatch(pending.length, pending.distance);
            const uint32_t end = pos - 1 + static_cast<uint32_t>(pending.length);
            for (++pos; pos < end; ++pos) {
                if (searchable(pos)) finder.insert(pos);
            }
            havePending = false;
            pending = {};
            continue;
        }
        if (havePending) {
            block.literal(data[pos - 1]);
            costs.addLiteral(data[pos - 1]);
        }
        pending = current;
        havePending = true;
        ++pos;
    }
    // Nothing can match at the last byte.
    if (havePending) {
        block.literal(data[size - 1]);
    }
    block.flush();
    bits.flush();
}

}  // namespace tw::lh5
