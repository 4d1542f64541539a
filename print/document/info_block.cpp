/*
 * Reads and writes fields of the info block's bytes. Text fields are a length byte followed by up
 * to a capacity of Windows-1252 bytes. The file date is a little-endian double. The reserved area
 * can hold a cipher header: a four-byte marker, then the iteration count, salt and check at fixed
 * offsets.
 */
#include "print/document/info_block.h"

#include <algorithm>

#include "print/document/byte_text.h"
#include "print/document/little_endian.h"
#include "print/document/windows_1252.h"

namespace tw {

namespace {

constexpr std::string_view kCipherMarker = "GCM1";
constexpr size_t kIterationsAt = 4;
constexpr size_t kSaltAt = 8;
constexpr size_t kCheckAt = 24;
// The check must end 39 bytes into the reserved area.
static_assert(kCheckAt + std::tuple_size_v<PageCipher::Check> == 39);

}  // namespace

std::string InfoBlock::text(TextField field) const {
    // A damaged length byte is held to the field.
    const size_t length = std::min<size_t>(bytes_[field.offset], field.capacity);
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + field.offset + 1);
    return Windows1252ToUtf8(std::string_view(first, length));
}

void InfoBlock::setText(TextField field, std::string_view text) {
    std::string bytes = Utf8ToWindows1252(text);
    // Windows-1252 takes one byte per character, so cutting bytes keeps whole characters.
    bytes.resize(std::min(bytes.size(), field.capacity));
    // The length byte and the whole capacity are zeroed, so a shorter text leaves no bytes of the
    // old one behind.
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(field.offset), field.capacity + 1, uint8_t{0});
    bytes_[field.offset] = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(field.offset + 1));
}

double InfoBlock::fileDate() const {
    return le::load<double>(bytes_.data() + kFileDate);
}

void InfoBlock::setFileDate(double date) {
    le::store(bytes_.data() + kFileDate, date);
}

bool InfoBlock::hasCipherHeader() const {
    return HasTextAt(bytes_, kReserved, kCipherMarker);
}

InfoBlock::CipherHeader InfoBlock::cipherHeader() const {
    CipherHeader header;
    const uint8_t* reserved = bytes_.data() + kReserved;
    header.iterations = le::load<uint32_t>(reserved + kIterationsAt);
    std::copy_n(reserved + kSaltAt, header.salt.size(), header.salt.begin());
    std::copy_n(reserved + kCheckAt, header.check.size(), header.check.begin());
    return header;
}

void InfoBlock::setCipherHeader(const CipherHeader& header) {
    uint8_t* reserved = bytes_.data() + kReserved;
    // The marker is what hasCipherHeader looks for, so it is written together with the other
    // header fields.
    std::copy(kCipherMarker.begin(), kCipherMarker.end(), reserved);
    le::store(reserved + kIterationsAt, header.iterations);
    std::copy(header.salt.begin(), header.salt.end(), reserved + kSaltAt);
    std::copy(header.check.begin(), header.check.end(), reserved + kCheckAt);
}

void InfoBlock::clearReserved() {
    std::fill_n(bytes_.begin() + kReserved, kReservedSize, uint8_t{0});
}

}  // namespace tw
