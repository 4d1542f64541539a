#include "print/document/block_encoder.h"

#include <cmath>
#include <span>

#include "print/document/huffman_code.h"

namespace tw::lh5 {

namespace {

// Codes are weighed for a new block in chunks of this many.
constexpr uint32_t kChunkCodes = 1024;

// Bits of the Huffman codes of a histogram: the entropy, which Huffman codes come close to.
template <size_t N>
double entropyBits(const std::array<uint32_t, N>& frequencies, int& used) {
    double total = 0;
    double sum = 0;
    for (uint32_t f : frequencies) {
        if (f == 0) continue;
        ++used;
        total += f;
        sum += f * std::log2(static_cast<double>(f));
    }
    return total > 0 ? total * std::log2(total) - sum : 0;
}

int onlySymbol(std::span<const uint32_t> frequencies) {
    for (size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        if (frequencies[symbol] != 0) return static_cast<int>(symbol);
    }
    return 0;
}

// Walks the character code lengths as the code-length tree sends them: a length k
// as tree code k + 2, runs of zero lengths as codes 0, 1 (+4 bits) and 2 (+9 bits).
// Emit gets the tree code and the count and value of the bits that follow it.
template <typename Emit>
void visitLengthCodes(std::span<const uint8_t> lengths, int count, Emit emit) {
    int i = 0;
    while (i < count) {
        const int length = lengths[i++];
        if (length != 0) {
            emit(length + 2, 0, 0);
            continue;
        }
        int run = 1;
        while (i < count && lengths[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int k = 0; k < run; ++k)
                emit(0, 0, 0);
        } else if (run <= 18) {
            emit(1, 4, run - 3);
        } else if (run == 19) {
            emit(0, 0, 0);
            emit(1, 4, 15);
        } else {
            emit(2, kCBit, run - 20);
        }
    }
}

int usedCount(std::span<const uint8_t> lengths) {
    int count = static_cast<int>(lengths.size());
    while (count > 0 && lengths[count - 1] == 0)
        --count;
    return count;
}

}  // namespace

void CodeStatistics::add(const CodeStatistics& other) {
    for (size_t i = 0; i < chars.size(); ++i)
        chars[i] += other.chars[i];
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] += other.positions[i];
    codes += other.codes;
}

double CodeStatistics::estimatedBits() const {
    int used = 0;
    const double codeBits = entropyBits(chars, used) + entropyBits(positions, used);
    // The trees take about four bits per code used, and the block's fixed fields.
    return codeBits + 4.0 * used + 64;
}

void BlockEncoder::add(uint16_t symbol, int position) {
    codes_.push_back({symbol, static_cast<uint16_t>(position)});
    ++chunk_.chars[symbol];
    if (symbol >= 256) ++chunk_.positions[positionCode(position)];
    if (++chunk_.codes == kChunkCodes) closeChunk();
}

// The chunk joins the block, or the block is sent and the chunk starts the next one.
void BlockEncoder::closeChunk() {
    if (block_.codes != 0) {
        CodeStatistics joined = block_;
        joined.add(chunk_);
        const bool full = joined.codes > kMaxBlockCodes;
        if (full || joined.estimatedBits() > block_.estimatedBits() + chunk_.estimatedBits()) sendBlock();
    }
    block_.add(chunk_);
    chunk_ = {};
}

void BlockEncoder::flush() {
    if (chunk_.codes != 0) closeChunk();
    if (block_.codes != 0) sendBlock();
}

void BlockEncoder::sendBlock() {
    bits_.put(16, block_.codes);
    sendCharacterTrees();
    sendPositionTree();
    const auto blockEnd = codes_.begin() + block_.codes;
    for (auto it = codes_.begin(); it != blockEnd; ++it) {
        const Code& code = *it;
        bits_.put(charLen_[code.symbol], charCode_[code.symbol]);
        if (code.symbol < 256) continue;
        const int bitLength = positionCode(code.position);
        bits_.put(posLen_[bitLength], posCode_[bitLength]);
        if (bitLength > 1) bits_.put(bitLength - 1, code.position & ((1u << (bitLength - 1)) - 1));
    }
    codes_.erase(codes_.begin(), blockEnd);
    block_ = {};
}

void BlockEncoder::sendCharacterTrees() {
    const int used = buildCodeLengths(block_.chars, kMaxCodeBits, charLen_);
    // A lone symbol has length 0 and code 0: it is sent as no bits at all.
    buildCodes(charLen_, charCode_);
    if (used < 2) {
        // A single character code takes no bits; neither tree is needed.
        bits_.put(kTBit, 0);
        bits_.put(kTBit, 0);
        bits_.put(kCBit, 0);
        bits_.put(kCBit, static_cast<uint32_t>(onlySymbol(block_.chars)));
        return;
    }
    const int count = usedCount(charLen_);

    std::array<uint32_t, kNT> treeFreq{};
    visitLengthCodes(charLen_, count, [&](int code, int, int) { ++treeFreq[code]; });
    std::array<uint8_t, kNT> treeLen{};
    std::array<uint16_t, kNT> treeCode{};
    const int treeUsed = buildCodeLengths(treeFreq, kMaxCodeBits, treeLen);
    buildCodes(treeLen, treeCode);
    if (treeUsed < 2) {
        bits_.put(kTBit, 0);
        bits_.put(kTBit, static_cast<uint32_t>(onlySymbol(treeFreq)));
    } else {
        sendTreeLengths(treeLen.data(), kNT, kTBit, kTreeSpecial);
    }
    sendCodeLengths(treeLen, treeCode);
}

void BlockEncoder::sendCodeLengths(const std::array<uint8_t, kNT>& treeLen,
                                   const std::array<uint16_t, kNT>& treeCode) {
    const int count = usedCount(charLen_);
    bits_.put(kCBit, static_cast<uint32_t>(count));
    visitLengthCodes(charLen_, count, [&](int code, int extraBits, int extra) {
        bits_.put(treeLen[code], treeCode[code]);
        if (extraBits != 0) bits_.put(extraBits, static_cast<uint32_t>(extra));
    });
}

void BlockEncoder::sendPositionTree() {
    const int used = buildCodeLengths(block_.positions, kMaxCodeBits, posLen_);
    buildCodes(posLen_, posCode_);
    if (used < 2) {
        bits_.put(kPBit, 0);
        bits_.put(kPBit, static_cast<uint32_t>(onlySymbol(block_.positions)));
        return;
    }
    sendTreeLengths(posLen_.data(), kNP, kPBit, -1);
}

void BlockEncoder::sendTreeLengths(const uint8_t* lengths, int count, int countBits, int special) {
    const int used = usedCount({lengths, static_cast<size_t>(count)});
    bits_.put(countBits, static_cast<uint32_t>(used));
    int i = 0;
    while (i < used) {
        const int length = lengths[i++];
        // 0..6 in three bits, longer lengths as 7 followed by length - 7 one bits and a zero.
        if (length <= 6) {
            bits_.put(3, static_cast<uint32_t>(length));
        } else {
            bits_.put(length - 3, (1u << (length - 3)) - 2);
        }
        if (i == special) {
            while (i < 6 && lengths[i] == 0)
                ++i;
            bits_.put(2, static_cast<uint32_t>(i - 3));
        }
    }
}

}  // namespace tw::lh5
