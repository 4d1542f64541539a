/*
 * Wraps -lh5- streams in a frame that begins with a 4-byte little-endian uncompressed size. On
 * reading, the size is checked against kMaxLhaStreamSize before decoding, and decoder errors
 * become ECorruptFile.
 */
#include "print/document/lha_compression.h"

#include "print/document/lh5_decoder.h"
#include "print/document/lh5_encoder.h"

namespace tw {

namespace {

constexpr size_t kSizeField = 4;

}  // namespace

ECorruptFile::ECorruptFile(std::string detail)
    : std::runtime_error("Compressed file is corrupt"), detail_(std::move(detail)) {}

bool TLHACompression::Compress(std::span<const uint8_t> source, std::vector<uint8_t>& dest) {
    // The check comes before anything is appended, so a false return leaves Dest as it was.
    if (source.size() > kMaxLhaStreamSize) return false;
    const auto size = static_cast<uint32_t>(source.size());
    // The size is written least significant byte first. Example: 300 is written as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        dest.push_back(static_cast<uint8_t>(size >> shift));
    lh5::encodeLh5(source, dest);
    return true;
}

void TLHACompression::Decompress(std::span<const uint8_t> source, std::vector<uint8_t>& dest) {
    if (source.size() < kSizeField) throw ECorruptFile("the size field is missing");
    uint32_t size = 0;
    for (size_t i = 0; i < kSizeField; ++i)
        size |= uint32_t{source[i]} << (8 * i);
    // Rejecting the size here keeps a damaged field from making the decoder grow Dest to
    // gigabytes.
    if (size > kMaxLhaStreamSize) {
        throw ECorruptFile("the stream declares " + std::to_string(size) + " bytes, over the limit of " +
                           std::to_string(kMaxLhaStreamSize));
    }
    const size_t before = dest.size();
    const lh5::DecodeError error = lh5::decodeLh5(source.subspan(kSizeField), size, dest);
    if (error != lh5::DecodeError::None) {
        // The decoder leaves behind whatever it decoded before the error. Cutting Dest back
        // removes it.
        dest.resize(before);
        throw ECorruptFile(lh5::describe(error));
    }
}

}  // namespace tw
