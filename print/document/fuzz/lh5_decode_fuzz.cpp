// Feeds arbitrary framed streams to the decoder, and arbitrary bytes through the
// encoder and back. The decoder may refuse the data but never crash; whatever it
// accepts, and every input taken as plain data, must survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "print/document/lha_compression.h"

namespace {

void expectRoundTrip(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> framed;
    if (!tw::TLHACompression::Compress(data, framed)) abort();
    std::vector<uint8_t> back;
    tw::TLHACompression::Decompress(framed, back);
    if (back != data) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> framed(data, data + size);
    // A few bits of -lh5- can stand for megabytes: the size field stays below 64 KiB
    // to keep each run short.
    if (framed.size() >= 4) {
        framed[2] = 0;
        framed[3] = 0;
    }
    std::vector<uint8_t> decoded;
    try {
        tw::TLHACompression::Decompress(framed, decoded);
    } catch (const tw::ECorruptFile&) {
        if (!decoded.empty()) abort();  // a failed decode leaves Dest as it was
    }
    if (!decoded.empty()) expectRoundTrip(decoded);
    expectRoundTrip(std::vector<uint8_t>(data, data + size));
    return 0;
}
