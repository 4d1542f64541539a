/*
 * Runs liblhasa's -lh5- decoder over an in-memory stream as a reference: a Source cursor feeds the
 * library through readSource. The output is gathered in 8 KiB chunks until a read returns zero
 * bytes.
 */
#include "print/document/tests/lhasa_reference.h"

#include <algorithm>
#include <array>
#include <cstring>

extern "C" {
#include <lha_decoder.h>
}

namespace tw::testing {

namespace {

struct Source {
    std::span<const uint8_t> data;
    size_t position = 0;
};

size_t readSource(void* buffer, size_t length, void* userData) {
    auto* source = static_cast<Source*>(userData);
    // Copies at most what is left past the cursor, so once the stream is used up every call
    // returns 0.
    const size_t count = std::min(length, source->data.size() - source->position);
    std::memcpy(buffer, source->data.data() + source->position, count);
    source->position += count;
    return count;
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeWithLhasa(std::span<const uint8_t> stream, size_t size) {
    Source source{stream};
    char method[] = "-lh5-";
    LHADecoder* decoder = lha_decoder_new(lha_decoder_for_name(method), readSource, &source, size);
    if (decoder == nullptr) return std::nullopt;
    std::vector<uint8_t> out;
    std::array<uint8_t, 8192> buffer;
    size_t count;
    while ((count = lha_decoder_read(decoder, buffer.data(), buffer.size())) > 0) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    }
    lha_decoder_free(decoder);
    // Output that is too short or too long counts as failure.
    if (out.size() != size) return std::nullopt;
    return out;
}

}  // namespace tw::testing
