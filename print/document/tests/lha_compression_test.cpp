/*
 * Tests TLHACompression's framed format, a 4-byte little-endian uncompressed size followed by an
 * lh5 stream. Every sample must round-trip, and our streams must also decode in the independent
 * decoder behind decodeWithLhasa. Reference streams from fixture files must decode here, and ours
 * must stay within 1% of their size. Framing tests check that both calls append to Dest and that
 * decoding stops at the declared size. StreamBuilder writes streams bit by bit to reach each
 * decoder error. Corrupt input must raise ECorruptFile with a named detail and leave Dest
 * untouched.
 */
#include "print/document/lha_compression.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "print/document/bit_writer.h"
#include "print/document/lh5_decoder.h"
#include "print/document/lh5_format.h"
#include "print/document/tests/lha_samples.h"
#include "print/document/tests/lhasa_reference.h"
#include "print/document/tests/report_pages.h"

namespace tw {
namespace {

using Bytes = std::vector<uint8_t>;

// Expects Compress to report success; the result holds the size field followed by the stream.
Bytes compress(const Bytes& data) {
    Bytes out;
    EXPECT_TRUE(TLHACompression::Compress(data, out));
    return out;
}

Bytes decompress(const Bytes& framed) {
    Bytes out;
    TLHACompression::Decompress(framed, out);
    return out;
}

// Reads the little-endian size field, e.g. bytes 10 27 00 00 (hex) give 10000. The top byte is
// widened to uint32_t before the 24-bit shift so it cannot land in int's sign bit.
uint32_t sizeField(const Bytes& framed) {
    return framed[0] | framed[1] << 8 | framed[2] << 16 | static_cast<uint32_t>(framed[3]) << 24;
}

// A file that cannot be opened records a test failure and yields no bytes.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return {std::istreambuf_iterator<char>(file), {}};
}

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(TIDEWELL_SOURCE_DIR) / "print/document/tests/fixtures" / name;
}

// Puts a size field in front of a bare lh5 stream, so reference and hand-built streams can go
// through Decompress.
Bytes frame(uint32_t size, const Bytes& stream) {
    Bytes framed{static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                 static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    framed.insert(framed.end(), stream.begin(), stream.end());
    return framed;
}

class LhaRoundTrip : public ::testing::TestWithParam<testing::LhaSample> {};

TEST_P(LhaRoundTrip, DecodesToTheSameBytesWithTheSizeInFront) {
    const Bytes data = GetParam().make();
    const Bytes framed = compress(data);
    EXPECT_EQ(sizeField(framed), data.size());
    EXPECT_EQ(decompress(framed), data);
}

TEST_P(LhaRoundTrip, StandardDecoderReadsOurStream) {
    const Bytes data = GetParam().make();
    const Bytes framed = compress(data);
    // The reference decoder takes the bare stream, so the 4-byte size field is skipped and the
    // expected length is passed separately.
    const auto decoded = testing::decodeWithLhasa(std::span(framed).subspan(4), data.size());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(*decoded == data);
}

INSTANTIATE_TEST_SUITE_P(Samples, LhaRoundTrip, ::testing::ValuesIn(testing::lhaSamples()),
                         [](const auto& info) { return info.param.name; });

// Streams written by the reference LHA encoder (see fixtures/make_lh5_fixtures.py).
class LhaReferenceStream : public ::testing::TestWithParam<std::string> {};

// Reference streams carry no size field, so the original's length is framed in front.
TEST_P(LhaReferenceStream, DecodesHere) {
    const Bytes original = readFile(fixture(GetParam()));
    const Bytes stream = readFile(fixture(GetParam() + ".lh5"));
    EXPECT_EQ(decompress(frame(static_cast<uint32_t>(original.size()), stream)), original);
}

TEST_P(LhaReferenceStream, OurStreamIsWithinOnePercentOfTheReference) {
    const Bytes original = readFile(fixture(GetParam()));
    const Bytes stream = readFile(fixture(GetParam() + ".lh5"));
    // Subtracting 4 leaves out our size field, so only the two lh5 streams are compared.
    const size_t ours = compress(original).size() - 4;
    EXPECT_LE(static_cast<double>(ours), 1.01 * static_cast<double>(stream.size()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LhaReferenceStream,
                         ::testing::Values("page.qpic", "report.txt", "zeros.bin"), [](const auto& info) {
                             // Test names may not contain dots, so "page.qpic" becomes
                             // "page_qpic".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// With a declared size of 0, nothing is written even when stream bytes follow, and Dest keeps its
// two 9s.
TEST(LhaFraming, ZeroSizeWritesNothing) {
    Bytes out{9, 9};
    TLHACompression::Decompress(Bytes{0, 0, 0, 0}, out);
    TLHACompression::Decompress(Bytes{0, 0, 0, 0, 0xAB, 0xCD}, out);
    EXPECT_EQ(out, (Bytes{9, 9}));
}

TEST(LhaFraming, AppendsToWhatDestHolds) {
    const Bytes data = testing::toBytes(testing::makeReportPage(1));
    Bytes framed{1, 2, 3};
    // The 1, 2, 3 prefix shows that Compress appends after what is already there instead of
    // replacing it.
    ASSERT_TRUE(TLHACompression::Compress(data, framed));
    EXPECT_EQ(Bytes(framed.begin(), framed.begin() + 3), (Bytes{1, 2, 3}));
    Bytes out{7};
    // subspan(3) skips the prefix. The output is one byte longer than the page because Decompress
    // also appends after the 7.
    TLHACompression::Decompress(std::span(framed).subspan(3), out);
    EXPECT_EQ(out.size(), data.size() + 1);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin() + 1));
}

TEST(LhaFraming, StreamFollowedByTheNextPageDecodesOnlyItsOwnSize) {
    const Bytes first = testing::toBytes(testing::makeReportPage(1));
    const Bytes second = testing::toBytes(testing::makeReportPage(2));
    Bytes framed = compress(first);
    const Bytes next = compress(second);
    framed.insert(framed.end(), next.begin(), next.end());
    // Only the first page comes back: decoding stops after its declared size, and the second
    // frame's bytes are ignored.
    EXPECT_EQ(decompress(framed), first);
}

// Builds a stream bit by bit, for data no encoder writes.
class StreamBuilder {
  public:
    StreamBuilder& bits(int count, uint32_t value) {
        writer_.put(count, value);
        return *this;
    }
    // A block whose trees are each a single symbol: the codes take no bits.
    StreamBuilder& singleSymbolBlock(uint32_t codes, uint32_t character, uint32_t position) {
        // Each of the three trees is sent as a count of 0 followed by its one symbol, after a
        // 16-bit count of codes in the block.
        return bits(16, codes)
            .bits(lh5::kTBit, 0)
            .bits(lh5::kTBit, 0)
            .bits(lh5::kCBit, 0)
            .bits(lh5::kCBit, character)
            .bits(lh5::kPBit, 0)
            .bits(lh5::kPBit, position);
    }
    Bytes framed(uint32_t size) {
        // flush writes the last partial byte before the stream is framed.
        writer_.flush();
        return frame(size, stream_);
    }

  private:
    Bytes stream_;
    // Declared after stream_ so that stream_ is constructed before the writer that refers to it.
    lh5::BitWriter writer_{stream_};
};

void expectCorrupt(const Bytes& framed, const std::string& detail) {
    // Dest starts as {5}, so any partial output from a failed decode would show up in the final
    // check.
    Bytes out{5};
    try {
        TLHACompression::Decompress(framed, out);
        ADD_FAILURE() << "no error, expected: " << detail;
    } catch (const ECorruptFile& error) {
        EXPECT_STREQ(error.what(), "Compressed file is corrupt");
        EXPECT_EQ(error.Detail(), detail);
    }
    EXPECT_EQ(out, Bytes{5}) << "Dest changed";
}

TEST(LhaCorruptStream, SingleSymbolBlocksDecode) {
    // A literal 'x' block, then a block of matches one byte back of length 256.
    const Bytes framed = StreamBuilder()
                             .singleSymbolBlock(1, 'x', 0)
                             .singleSymbolBlock(2, lh5::lengthCode(256), 0)
                             .framed(513);
    // One literal and two matches of 256 bytes give 1 + 2 × 256 = 513 bytes.
    EXPECT_EQ(decompress(framed), Bytes(513, 'x'));
}

TEST(LhaCorruptStream, EachFaultIsNamed) {
    using lh5::DecodeError;
    const auto detail = [](DecodeError error) { return std::string(lh5::describe(error)); };
    // Three code-length-tree lengths of 1 bit: more codes than a prefix code can have.
    expectCorrupt(
        StreamBuilder().bits(16, 1).bits(lh5::kTBit, 3).bits(3, 1).bits(3, 1).bits(3, 1).bits(2, 0).framed(1),
        detail(DecodeError::BadCodeLengths));
    // A single code-length-tree length: an incomplete code.
    expectCorrupt(StreamBuilder().bits(16, 1).bits(lh5::kTBit, 1).bits(3, 1).framed(1),
                  detail(DecodeError::BadCodeLengths));
    // A length of 17 bits (7 and ten 1 bits).
    expectCorrupt(StreamBuilder().bits(16, 1).bits(lh5::kTBit, 1).bits(14, 0x3FFE).framed(1),
                  detail(DecodeError::BadCodeLengths));
    // A count of 20 here, and the single symbol 19 below, are both past what the code-length tree
    // accepts.
    expectCorrupt(StreamBuilder().bits(16, 1).bits(lh5::kTBit, 20).framed(1),
                  detail(DecodeError::BadTreeCount));
    expectCorrupt(StreamBuilder().bits(16, 1).bits(lh5::kTBit, 0).bits(lh5::kTBit, 19).framed(1),
                  detail(DecodeError::BadTreeCount));
    // kNC as a single character symbol and kNP as a single position symbol are one past the last
    // allowed, so both must be rejected.
    expectCorrupt(StreamBuilder().singleSymbolBlock(1, lh5::kNC, 0).framed(1),
                  detail(DecodeError::BadTreeCount));
    expectCorrupt(StreamBuilder().singleSymbolBlock(1, 'x', lh5::kNP).framed(1),
                  detail(DecodeError::BadTreeCount));
    // Position tree count 15 of 14 codes.
    expectCorrupt(StreamBuilder()
                      .bits(16, 1)
                      .bits(lh5::kTBit, 0)
                      .bits(lh5::kTBit, 0)
                      .bits(lh5::kCBit, 0)
                      .bits(lh5::kCBit, 'x')
                      .bits(lh5::kPBit, 15)
                      .framed(1),
                  detail(DecodeError::BadTreeCount));
    // Character lengths: 5 codes, the tree always says "20 + 9-bit count zeros" (here 20).
    expectCorrupt(StreamBuilder()
                      .bits(16, 1)
                      .bits(lh5::kTBit, 0)
                      .bits(lh5::kTBit, 2)
                      .bits(lh5::kCBit, 5)
                      .bits(lh5::kCBit, 0)
                      .framed(1),
                  detail(DecodeError::BadZeroRun));
    // A block that declares 0 codes must be rejected.
    expectCorrupt(StreamBuilder().singleSymbolBlock(0, 'x', 0).framed(1), detail(DecodeError::EmptyBlock));
    // A match as the very first code has no earlier byte to copy from.
    expectCorrupt(StreamBuilder().singleSymbolBlock(1, lh5::lengthCode(3), 0).framed(3),
                  detail(DecodeError::BadDistance));
    // One literal plus a 5-byte match makes 6 bytes, more than the declared 4.
    expectCorrupt(
        StreamBuilder().singleSymbolBlock(1, 'x', 0).singleSymbolBlock(1, lh5::lengthCode(5), 0).framed(4),
        detail(DecodeError::TooLong));
    // More codes promised than the block holds, and no next block.
    expectCorrupt(StreamBuilder().bits(16, 1).framed(1), detail(DecodeError::Truncated));
    // Two bytes cannot hold the 4-byte size field.
    expectCorrupt(Bytes{1, 0}, "the size field is missing");
    // The message gives the limit as 268435456 bytes, so one byte more must be refused before any
    // decoding starts.
    expectCorrupt(frame(kMaxLhaStreamSize + 1, {}),
                  "the stream declares 268435457 bytes, over the limit of 268435456");
}

// Every prefix of a page's stream either fails cleanly or, when only padding bits
// were cut, still gives the page.
TEST(LhaCorruptStream, EveryTruncationFailsCleanly) {
    const Bytes page = testing::toBytes(testing::makeReportPage(3));
    const Bytes framed = compress(page);
    int failures = 0;
    // Tries every proper prefix, from 0 bytes up to one byte short of the full frame.
    for (size_t length = 0; length < framed.size(); ++length) {
        const Bytes cut(framed.begin(), framed.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            EXPECT_EQ(decompress(cut), page) << "cut to " << length;
        } catch (const ECorruptFile&) {
            ++failures;
        }
    }
    // At most two prefixes may still decode the whole page, since cutting only trailing padding
    // loses no codes. Every other prefix must throw.
    EXPECT_GE(failures, static_cast<int>(framed.size()) - 2);
}

TEST(LhaCorruptStream, FlippedBitsNeverEscapeTheBuffers) {
    const Bytes page = testing::toBytes(testing::makeReportPage(4));
    const Bytes framed = compress(page);
    // Starts at bit 32 so the size field stays intact. A step of 7 shares no factor with 8, so the
    // flips reach every bit position within a byte.
    for (size_t bit = 32; bit < framed.size() * 8; bit += 7) {
        Bytes damaged = framed;
        damaged[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        try {
            // A damaged stream may decode to wrong bytes, but never to more or fewer than the
            // declared size. The only exception it may raise is ECorruptFile.
            EXPECT_EQ(decompress(damaged).size(), page.size());
        } catch (const ECorruptFile&) {
        }
    }
}

}  // namespace
}  // namespace tw
