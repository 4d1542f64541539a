#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

// The largest uncompressed size a compressed stream may have. A few bits of -lh5-
// can stand for megabytes of data, so the size field of a damaged stream is not
// trusted beyond this.
inline constexpr uint32_t kMaxLhaStreamSize = 256u << 20;

// Raised for compressed data that cannot be decoded. The message is the one the
// user sees; Detail says what was wrong.
class ECorruptFile : public std::runtime_error {
  public:
    explicit ECorruptFile(std::string detail);
    const std::string& Detail() const { return detail_; }

  private:
    std::string detail_;
};

// The compression of report pages: the -lh5- method of the LHA archiver, framed as
// a 4-byte little-endian uncompressed size followed by the -lh5- bits.
class TLHACompression {
  public:
    // Appends the framed stream of Source to Dest. False, with Dest unchanged, when
    // Source is larger than kMaxLhaStreamSize.
    static bool Compress(std::span<const uint8_t> source, std::vector<uint8_t>& dest);

    // Decodes the framed stream at the start of Source (bytes after it are ignored)
    // and appends its bytes to Dest. Raises ECorruptFile, leaving Dest unchanged,
    // when the data is damaged, truncated or declares a size over the limit.
    static void Decompress(std::span<const uint8_t> source, std::vector<uint8_t>& dest);
};

}  // namespace tw
