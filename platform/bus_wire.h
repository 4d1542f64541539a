#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/message_bus.h"

// One datagram of the bus. A 64-byte header in the machine's byte order (both ends
// run on the same machine), then the registered message's name, then the
// WM_COPYDATA bytes:
//    0 u32 magic "TWM1"    4 u8 kind    5 u8 flags (1: the reply's send was handled)
//    6 u16 name length    8 u32 message number (the sender's; a name decides)
//   12 u32 target window  16 u32 reply-to handle (sends)  20 i32 result (replies)
//   24 u64 send id        32 u64 wParam    40 i64 lParam    48 u64 copy-data tag
//   56 u32 data length    60 u32 reserved, 0
namespace tw::platform {

inline constexpr std::size_t kWireHeaderSize = 64;
inline constexpr std::size_t kMaxDatagramSize = kWireHeaderSize + kMaxMessageNameLength + kMaxCopyDataBytes;

enum class WireKind : std::uint8_t { post = 1, send = 2, reply = 3 };

struct WireMessage {
    WireKind kind = WireKind::post;
    std::uint32_t message = 0;
    std::string name;  // registered messages travel by name: numbers are only equal per registry
    WindowHandle target = 0;
    WindowHandle replyTo = 0;
    std::uint64_t sendId = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::uint64_t copyDataTag = 0;
    std::string data;
    LResult result = 0;
    bool handled = false;
};

std::string encodeWire(const WireMessage& message);

// Nothing, with the reason in Why, for anything but a well-formed datagram.
std::optional<WireMessage> decodeWire(std::string_view datagram, std::string* why);

// Names a registered message may have: 1 to kMaxMessageNameLength bytes, no control
// characters (the registry keeps one per line).
bool validMessageName(std::string_view name);

}  // namespace tw::platform
