/*
 * Decodes an -lh5- bit stream. The stream is a series of blocks, each a 16-bit count of codes,
 * then three Huffman trees, then that many codes. Decoder reads bits through a BitReader and
 * appends bytes to the caller's vector. run loops until `size` bytes are produced and calls
 * readTrees whenever a block's count runs out. readTrees reads the code-length tree first, because
 * the character lengths that follow are coded with it. Each count, zero run and match is checked
 * against its limit before it is used, and describe turns the resulting error into words.
 */
#include "print/document/lh5_decoder.h"

#include <array>

#include "print/document/bit_reader.h"
#include "print/document/decode_table.h"
#include "print/document/lh5_format.h"

namespace tw::lh5 {

namespace {

class Decoder {
  public:
    Decoder(std::span<const uint8_t> in, std::vector<uint8_t>& out) : bits_(in), out_(out) {}

    DecodeError run(size_t size);

  private:
    DecodeError readTrees();
    DecodeError readTreeCount(int symbols, int countBits, DecodeTable& table, int& count);
    DecodeError readTreeLengths(int symbols, int countBits, int special, DecodeTable& table);
    DecodeError readCharLengths();

    BitReader bits_;
    std::vector<uint8_t>& out_;
    DecodeTable treeTable_{8};
    DecodeTable charTable_{12};
    DecodeTable posTable_{8};
};

DecodeError Decoder::run(size_t size) {
    // Positions are counted from the first byte this call appends. A match can therefore never
    // reach bytes that were already in out_ before the call.
    const size_t start = out_.size();
    uint32_t blockLeft = 0;
    size_t produced = 0;
    while (produced < size) {
        if (blockLeft == 0) {
            // A new block starts with its code count. A count of zero where bytes are still
            // expected means either that the bits ran out (Truncated) or that the block is empty.
            blockLeft = bits_.get(16);
            if (blockLeft == 0) return bits_.overrun() ? DecodeError::Truncated : DecodeError::EmptyBlock;
            if (const DecodeError error = readTrees(); error != DecodeError::None) return error;
        }
        --blockLeft;
        // Codes below 256 are literal bytes. Codes 256 and up are match lengths: code 256 is
        // length 3, and code 509 is length 256.
        const int code = charTable_.decode(bits_);
        if (code < 256) {
            out_.push_back(static_cast<uint8_t>(code));
            ++produced;
        } else {
            const int bitLength = posTable_.decode(bits_);
            // The position code is the bit length of P, which is distance - 1. Codes 0 and 1 stand
            // for themselves. For a larger code the top bit is implied and the lower bits follow.
            // Example: code 4 followed by the bits 101 gives 8 | 5 = 13, a distance of 14.
            const uint32_t position = bitLength <= 1 ? static_cast<uint32_t>(bitLength)
                                                     : (1u << (bitLength - 1)) | bits_.get(bitLength - 1);
            const int length = matchLength(code);
            // The distance is position + 1, and it must not exceed the bytes produced so far.
            // Example: with 5 bytes produced, position 5 asks for distance 6 and is rejected.
            if (position + 1 > produced) return DecodeError::BadDistance;
            // This keeps the output at exactly `size` bytes and never beyond.
            if (static_cast<size_t>(length) > size - produced) return DecodeError::TooLong;
            const size_t at = start + produced;
            out_.resize(at + static_cast<size_t>(length));
            // The pointers are taken only after the resize, because resizing can move the buffer.
            uint8_t* to = out_.data() + at;
            const uint8_t* from = to - position - 1;
            // Byte by byte: a match may overlap the bytes it produces.
            for (int i = 0; i < length; ++i)
                to[i] = from[i];
            produced += static_cast<size_t>(length);
        }
        // The check runs after every code, so a stream that ends partway through a block is
        // reported instead of being decoded from bits that are not there.
        if (bits_.overrun()) return DecodeError::Truncated;
    }
    return DecodeError::None;
}

// A failure skips the later trees. An overrun is reported as Truncated even when another error was
// found, since missing bits explain it.
DecodeError Decoder::readTrees() {
    DecodeError error = readTreeLengths(kNT, kTBit, kTreeSpecial, treeTable_);
    if (error == DecodeError::None) error = readCharLengths();
    if (error == DecodeError::None) error = readTreeLengths(kNP, kPBit, -1, posTable_);
    if (bits_.overrun()) return DecodeError::Truncated;
    return error;
}

// Each tree starts with the count of its code lengths; a count of 0 is followed by
// the tree's only symbol instead, and the count stays 0.
DecodeError Decoder::readTreeCount(int symbols, int countBits, DecodeTable& table, int& count) {
    // The count takes countBits bits and can exceed the symbol count. Example: 5 bits can give up
    // to 31 for the 19-symbol code-length tree, so 20 to 31 are rejected.
    count = static_cast<int>(bits_.get(countBits));
    if (count == 0) {
        const int symbol = static_cast<int>(bits_.get(countBits));
        if (symbol >= symbols) return DecodeError::BadTreeCount;
        table.setSingle(symbol);
    }
    return count > symbols ? DecodeError::BadTreeCount : DecodeError::None;
}

// The code-length tree and the position tree: each length in three bits or, from 7
// on, as 7 and a run of one bits closed by a zero.
DecodeError Decoder::readTreeLengths(int symbols, int countBits, int special, DecodeTable& table) {
    int count = 0;
    if (const DecodeError error = readTreeCount(symbols, countBits, table, count);
        error != DecodeError::None || count == 0) {
        return error;
    }
    // The array is sized for the larger of the two trees (19 symbols, against 14 for positions).
    // Lengths of symbols past the count stay zero, which means unused.
    std::array<uint8_t, kNT> lengths{};
    int i = 0;
    while (i < count) {
        const uint32_t window = bits_.peek16();
        // The top 3 bits of the window hold the length. Example: the bits 111 1 0 give length 8
        // and use 5 bits, that is 3 for the 7, one 1 bit and the closing 0, or length - 3.
        int length = static_cast<int>(window >> 13);
        if (length == 7) {
            for (uint32_t mask = 1u << 12; (window & mask) != 0; mask >>= 1)
                ++length;
            // Lengths above 16 are rejected before the table is built.
            if (length > kMaxCodeBits) return DecodeError::BadCodeLengths;
        }
        bits_.skip(length < 7 ? 3 : length - 3);
        lengths[i++] = static_cast<uint8_t>(length);
        // The code-length tree passes 3 here. The position tree passes -1, which i never equals.
        if (i == special) {
            const int zeros = static_cast<int>(bits_.get(2));
            if (i + zeros > symbols) return DecodeError::BadZeroRun;
            i += zeros;
        }
    }
    // Only the first `symbols` lengths count, for example 14 for the position tree.
    const std::span<const uint8_t> used(lengths.data(), static_cast<size_t>(symbols));
    return table.build(used) ? DecodeError::None : DecodeError::BadCodeLengths;
}

// The character and length codes: their lengths coded with the code-length tree.
DecodeError Decoder::readCharLengths() {
    int count = 0;
    if (const DecodeError error = readTreeCount(kNC, kCBit, charTable_, count);
        error != DecodeError::None || count == 0) {
        return error;
    }
    std::array<uint8_t, kNC> lengths{};
    int i = 0;
    while (i < count) {
        // Tree codes 0 to 2 are runs of zero lengths. Code 0 is one zero, code 1 is 3 to 18 zeros
        // and code 2 is 20 to 531 zeros. A code above 2 is the length code - 2. Example: code 1
        // followed by the bits 0101 gives 5 + 3 = 8 zeros.
        const int code = treeTable_.decode(bits_);
        if (code > 2) {
            lengths[i++] = static_cast<uint8_t>(code - 2);
            continue;
        }
        const int zeros = code == 0   ? 1
                          : code == 1 ? static_cast<int>(bits_.get(4)) + 3
                                      : static_cast<int>(bits_.get(kCBit)) + 20;
        // Runs stop at the count, which is at most kNC, so the loop never writes past the array.
        if (i + zeros > count) return DecodeError::BadZeroRun;
        i += zeros;
    }
    return charTable_.build(lengths) ? DecodeError::None : DecodeError::BadCodeLengths;
}

}  // namespace

// The returned strings are literals, valid for the life of the program. The fallback after the
// switch covers values that are not enumerators.
const char* describe(DecodeError error) {
    switch (error) {
        case DecodeError::None:
            return "no error";
        case DecodeError::Truncated:
            return "the compressed data ends early";
        case DecodeError::BadTreeCount:
            return "a code tree has a symbol count out of range";
        case DecodeError::BadCodeLengths:
            return "the code lengths of a tree do not form a code";
        case DecodeError::BadZeroRun:
            return "a run of zero code lengths passes the end of its tree";
        case DecodeError::EmptyBlock:
            return "a block holds no codes";
        case DecodeError::BadDistance:
            return "a match reaches back before the start of the data";
        case DecodeError::TooLong:
            return "a match runs past the end of the data";
    }
    return "unknown error";
}

// A new Decoder is built for each call, so no trees or position carry over from one stream to the
// next.
DecodeError decodeLh5(std::span<const uint8_t> in, size_t size, std::vector<uint8_t>& out) {
    return Decoder(in, out).run(size);
}

}  // namespace tw::lh5
