/*
 * Turns a WireMessage into one datagram and back. encodeWire writes the fixed 64-byte header field
 * by field at its offset, then appends the name and the copy-data bytes. decodeWire checks the
 * magic, kind, lengths and reserved field, copies the fields out, then checks how kind, name and
 * data combine. The put and get helpers copy through memcpy, so a field at any offset is handled
 * in the machine's byte order with no alignment concern.
 */
#include "platform/bus_wire.h"

#include <cstring>

namespace tw::platform {
namespace {

constexpr std::uint32_t kMagic = 0x314D5754;  // "TWM1" read as little-endian bytes
constexpr std::uint8_t kHandledFlag = 1;

// Writes value's bytes at offset; out must already be long enough, which encodeWire ensures by
// creating the header at its full size first.
template <typename T>
void put(std::string& out, std::size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

// Reads a field by copying its bytes; decodeWire only reads header offsets after checking the
// input holds a whole header.
template <typename T>
T get(std::string_view in, std::size_t offset) {
    T value;
    std::memcpy(&value, in.data() + offset, sizeof value);
    return value;
}

}  // namespace

bool validMessageName(std::string_view name) {
    if (name.empty() || name.size() > kMaxMessageNameLength) return false;
    for (const char c : name) {
        // Bytes 0x00 to 0x1F and 0x7F are refused, so a name can never hold a line end; bytes from
        // 0x80 up, UTF-8 included, pass.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string encodeWire(const WireMessage& message) {
    // The header starts zeroed, so the reserved field at 60 goes out as 0, which decodeWire
    // requires.
    std::string out(kWireHeaderSize, '\0');
    put<std::uint32_t>(out, 0, kMagic);
    put<std::uint8_t>(out, 4, static_cast<std::uint8_t>(message.kind));
    put<std::uint8_t>(out, 5, message.handled ? kHandledFlag : 0);
    // The lengths are narrowed to 16 and 32 bits; the decoder refuses a name over
    // kMaxMessageNameLength or data over kMaxCopyDataBytes, so a sender keeps within those.
    put<std::uint16_t>(out, 6, static_cast<std::uint16_t>(message.name.size()));
    put<std::uint32_t>(out, 8, message.message);
    put<std::uint32_t>(out, 12, message.target);
    put<std::uint32_t>(out, 16, message.replyTo);
    put<std::int32_t>(out, 20, message.result);
    put<std::uint64_t>(out, 24, message.sendId);
    put<std::uint64_t>(out, 32, message.wParam);
    put<std::int64_t>(out, 40, message.lParam);
    put<std::uint64_t>(out, 48, message.copyDataTag);
    put<std::uint32_t>(out, 56, static_cast<std::uint32_t>(message.data.size()));
    out += message.name;
    out += message.data;
    return out;
}

std::optional<WireMessage> decodeWire(std::string_view in, std::string* why) {
    // Each failure stores its reason in why, when given, and yields nothing.
    auto fail = [why](const char* reason) -> std::optional<WireMessage> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    if (in.size() < kWireHeaderSize) return fail("shorter than a header");
    if (get<std::uint32_t>(in, 0) != kMagic) return fail("not a bus message");
    const auto kind = get<std::uint8_t>(in, 4);
    // Only post 1, send 2 and reply 3 are kinds.
    if (kind < 1 || kind > 3) return fail("unknown kind");
    const auto nameLength = get<std::uint16_t>(in, 6);
    const auto dataLength = get<std::uint32_t>(in, 56);
    if (nameLength > kMaxMessageNameLength) return fail("name too long");
    if (dataLength > kMaxCopyDataBytes) return fail("data too long");
    // The total must match exactly: a 10-byte name and 20 data bytes need 64 + 10 + 20 = 94 bytes.
    // Both lengths are bounded first, so the sum cannot overflow.
    if (in.size() != kWireHeaderSize + nameLength + dataLength)
        return fail("length does not match its contents");
    if (get<std::uint32_t>(in, 60) != 0) return fail("reserved field set");

    WireMessage message;
    message.kind = static_cast<WireKind>(kind);
    // Only the handled bit of the flags byte is read; other bits are ignored.
    message.handled = (get<std::uint8_t>(in, 5) & kHandledFlag) != 0;
    message.message = get<std::uint32_t>(in, 8);
    message.target = get<std::uint32_t>(in, 12);
    message.replyTo = get<std::uint32_t>(in, 16);
    message.result = get<std::int32_t>(in, 20);
    message.sendId = get<std::uint64_t>(in, 24);
    message.wParam = get<std::uint64_t>(in, 32);
    message.lParam = get<std::int64_t>(in, 40);
    message.copyDataTag = get<std::uint64_t>(in, 48);
    message.name = in.substr(kWireHeaderSize, nameLength);
    message.data = in.substr(kWireHeaderSize + nameLength, dataLength);

    // An empty name means the message travels by number; a non-empty one must pass the registry's
    // own name test.
    if (!message.name.empty() && !validMessageName(message.name)) return fail("invalid message name");
    // Data may only ride on WM_COPYDATA sent by number: a named message carrying data is refused
    // as well.
    if (!message.data.empty() && (message.message != WM_COPYDATA || !message.name.empty())) {
        return fail("data on a message other than WM_COPYDATA");
    }
    if (message.kind == WireKind::reply && (!message.name.empty() || !message.data.empty())) {
        return fail("a reply with contents");
    }
    // A send needs a handle for its reply; posts and replies may carry 0.
    if (message.kind == WireKind::send && message.replyTo == 0) return fail("a send without a reply address");
    return message;
}

}  // namespace tw::platform
