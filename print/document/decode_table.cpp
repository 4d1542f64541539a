/*
 * Decodes canonical Huffman codes in two levels. build rejects lengths that do not form a complete
 * code, then records per length the first code and where its symbols start in sorted_. It then
 * fills fast_ so that each code of up to fastBits bits is read with one look-up. decode returns a
 * setSingle symbol without reading bits, tries fast_, then tests each longer length against its
 * canonical range.
 */
#include "print/document/decode_table.h"

#include <algorithm>

namespace tw::lh5 {

bool DecodeTable::build(std::span<const uint8_t> lengths) {
    single_ = -1;
    count_.fill(0);
    for (uint8_t length : lengths) {
        if (length > kMaxCodeBits) return false;
        ++count_[length];
    }
    // Length 0 marks an unused symbol; clearing its count keeps such symbols out of the Kraft sum
    // and out of sorted_.
    count_[0] = 0;
    // Kraft's sum of a complete code is exactly 2^16 in units of the longest code.
    uint32_t space = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits)
        space += count_[bits] << (kMaxCodeBits - bits);
    // Lengths {1,2,2} give 32768 + 2·16384 = 65536 and pass; a lone length-1 code gives only 32768
    // and is refused.
    if (space != (1u << kMaxCodeBits)) return false;

    uint32_t code = 0;
    uint32_t offset = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        first_[bits] = code;
        offset_[bits] = offset;
        offset += count_[bits];
        // Lengths {1,2,2}: first_[1] = 0 and first_[2] = (0 + 1) << 1 = 2, giving codes 0, 10 and
        // 11.
        code = (code + count_[bits]) << 1;
    }
    std::array<uint32_t, kMaxCodeBits + 1> next = offset_;
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        if (lengths[symbol] != 0) sorted_[next[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    }

    std::fill(fast_.begin(), fast_.end(), Entry{0, 0});
    for (int bits = 1; bits <= fastBits_; ++bits) {
        const uint32_t span = 1u << (fastBits_ - bits);
        for (uint32_t k = 0; k < count_[bits]; ++k) {
            const Entry entry{sorted_[offset_[bits] + k], static_cast<uint8_t>(bits)};
            // A code of `bits` bits fills every fast slot whose index begins with it. Longer codes
            // leave their slots at length 0, which sends decode to the range scan.
            const uint32_t start = (first_[bits] + k) << (fastBits_ - bits);
            std::fill_n(fast_.begin() + start, span, entry);
        }
    }
    return true;
}

int DecodeTable::decode(BitReader& bits) const {
    if (single_ >= 0) return single_;
    const uint32_t window = bits.peek16();
    const Entry entry = fast_[window >> (kMaxCodeBits - fastBits_)];
    if (entry.length != 0) {
        bits.skip(entry.length);
        return entry.symbol;
    }
    for (int length = fastBits_ + 1; length <= kMaxCodeBits; ++length) {
        // The index is unsigned, so a prefix below first_ wraps to a large value and fails the
        // range test.
        const uint32_t index = (window >> (kMaxCodeBits - length)) - first_[length];
        if (index < count_[length]) {
            bits.skip(length);
            return sorted_[offset_[length] + index];
        }
    }
    return 0;  // not reached: a complete code covers every pattern
}

}  // namespace tw::lh5
