/*
 * Sends one ICMP echo request and waits for its answer. WmiPing checks the address, resolves it
 * and hands each IPv4 or IPv6 result in turn to pingOne, stopping at the first one that yields
 * anything but -1. pingOne opens a socket through icmpSocket, sends the packet built by
 * echoRequest, then reads until classify recognizes its own echo reply or unreachable report, or
 * the four-second deadline passes. Whether the socket is raw travels from icmpSocket to classify,
 * because a raw socket receives every ICMP message on the host and, for IPv4, the IP header in
 * front of it.
 */
#include "reporter/core/icmp_ping.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip6.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "platform/unique_fd.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;
using platform::UniqueFd;

constexpr auto kTimeout = std::chrono::milliseconds(4000);
constexpr size_t kMaxAddressLength = 253;  // the longest DNS name
constexpr uint16_t kSequence = 1;

bool acceptableAddress(std::string_view address) {
    // An address such as "", "-c3", "a b" (a blank is at most ' ') or one longer than 253 bytes
    // returns false before it reaches the resolver.
    if (address.empty() || address.size() > kMaxAddressLength || address.front() == '-') return false;
    for (char c : address) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    }
    return true;
}

struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

uint16_t checksum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    // Sums the data as big-endian 16-bit words; an odd last byte counts as the high half of a
    // final word padded with zero.
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(data[i]) << 8 | data[i + 1];
    if (length % 2) sum += static_cast<uint32_t>(data[length - 1]) << 8;
    // Folds carries back into the low 16 bits, e.g. 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    // The one's complement is turned to network order, so copying its two bytes into the packet
    // writes the high byte first.
    return htons(static_cast<uint16_t>(~sum));
}

// An echo request: type, code, checksum, identifier, sequence, then a payload.
struct EchoRequest {
    // An 8-byte header followed by an 8-byte payload; the checksum field at bytes 2 and 3 stays
    // zero until it is computed.
    uint8_t bytes[16] = {};
    size_t size = sizeof(bytes);
};

EchoRequest echoRequest(bool v6, uint16_t identifier) {
    EchoRequest request;
    request.bytes[0] = v6 ? uint8_t{ICMP6_ECHO_REQUEST} : uint8_t{ICMP_ECHO};
    // Identifier and sequence are stored high byte first, the order classify reads them back in.
    request.bytes[4] = static_cast<uint8_t>(identifier >> 8);
    request.bytes[5] = static_cast<uint8_t>(identifier);
    request.bytes[6] = static_cast<uint8_t>(kSequence >> 8);
    request.bytes[7] = static_cast<uint8_t>(kSequence);
    std::memcpy(request.bytes + 8, "Tidewell", 8);
    // The kernel fills the checksum of ICMPv6 and of datagram sockets itself;
    // a raw IPv4 socket needs it.
    const uint16_t sum = checksum(request.bytes, request.size);
    // The sum was taken while its own field still held zero, so the stored value makes the
    // packet's sum check out.
    std::memcpy(request.bytes + 2, &sum, 2);
    return request;
}

enum class Reply { Echo, Unreachable, Other };

// The IPv4 header's length at Data (which a raw IPv4 socket hands over too); 0 when
// Length cannot hold it.
size_t ipHeaderLength(const uint8_t* data, size_t length) {
    // The low four bits of the first byte count 32-bit words, so 0x45 gives 20 bytes; a header
    // longer than the data received gives 0.
    if (length < sizeof(iphdr)) return 0;
    const size_t header = static_cast<size_t>(data[0] & 0x0F) * 4;
    return header <= length ? header : 0;
}

// What a received ICMP message is to our request. Datagram sockets only get
// replies and errors of their own; a raw socket gets every ICMP message, so the
// identifier decides (for an error, the one of the request it quotes).
Reply classify(const uint8_t* data, size_t length, bool v6, bool raw, uint16_t identifier) {
    // Only the raw IPv4 socket's data begins with an IP header, which is skipped; every other case
    // starts at the ICMP type byte.
    if (raw && !v6) {
        const size_t header = ipHeaderLength(data, length);
        if (header == 0) return Reply::Other;
        data += header;
        length -= header;
    }
    // Eight bytes hold type, code, checksum, identifier and sequence; anything shorter cannot be
    // judged and is ignored.
    if (length < 8) return Reply::Other;
    const auto idAt = [](const uint8_t* at) { return static_cast<uint16_t>(at[4] << 8 | at[5]); };
    const uint8_t type = data[0];
    const uint8_t echoReply = v6 ? uint8_t{ICMP6_ECHO_REPLY} : uint8_t{ICMP_ECHOREPLY};
    const uint8_t unreachable = v6 ? uint8_t{ICMP6_DST_UNREACH} : uint8_t{ICMP_DEST_UNREACH};
    if (type == echoReply) {
        const uint16_t sequence = static_cast<uint16_t>(data[6] << 8 | data[7]);
        // A datagram socket's reply is taken on the sequence alone; a raw socket also needs the
        // identifier, since it sees replies meant for other processes.
        return sequence == kSequence && (!raw || idAt(data) == identifier) ? Reply::Echo : Reply::Other;
    }
    if (type != unreachable) return Reply::Other;
    if (!raw) return Reply::Unreachable;
    // The error quotes the request: its IP header, then its first 8 ICMP bytes.
    const uint8_t* quoted = data + 8;
    const size_t quotedLength = length - 8;
    const size_t quotedHeader = v6 ? sizeof(ip6_hdr) : ipHeaderLength(quoted, quotedLength);
    // The quoted part must hold the request's whole IP header plus its 8 ICMP header bytes, else
    // the identifier cannot be read; for IPv6 the fixed 40-byte header is assumed.
    if (quotedHeader == 0 || quotedLength < quotedHeader + 8) return Reply::Other;
    return idAt(quoted + quotedHeader) == identifier ? Reply::Unreachable : Reply::Other;
}

// An ICMP socket for the family: unprivileged first, then raw.
UniqueFd icmpSocket(int family, bool& raw) {
    const int protocol = family == AF_INET6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP};
    UniqueFd fd(socket(family, SOCK_DGRAM | SOCK_CLOEXEC, protocol));
    raw = false;
    // When the datagram socket cannot be made, the raw one is tried; Raw tells the caller which
    // kind came back, and the result is invalid when both fail.
    if (fd.valid()) return fd;
    raw = true;
    return UniqueFd(socket(family, SOCK_RAW | SOCK_CLOEXEC, protocol));
}

int pingOne(const addrinfo& target) {
    const bool v6 = target.ai_family == AF_INET6;
    bool raw = false;
    const UniqueFd fd = icmpSocket(target.ai_family, raw);
    if (!fd.valid()) return -1;

    // The process id, cut to 16 bits, marks this process's requests, so a raw socket can tell its
    // replies from those of other pingers.
    const auto identifier = static_cast<uint16_t>(getpid());
    const EchoRequest request = echoRequest(v6, identifier);
    if (sendto(fd.get(), request.bytes, request.size, 0, target.ai_addr, target.ai_addrlen) < 0) {
        // A send refused because no route exists counts as unreachable rather than as a failure to
        // send.
        return errno == EHOSTUNREACH || errno == ENETUNREACH ? kPingUnreachable : -1;
    }
    const auto deadline = Clock::now() + kTimeout;
    for (;;) {
        // The remaining time is recomputed each round, so ignored messages do not extend the
        // four-second wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return kPingTimedOut;
        pollfd waiting{fd.get(), POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        // An interrupted poll is retried with whatever time is left.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? kPingTimedOut : -1;

        uint8_t buffer[1500];
        sockaddr_storage from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t received =
            recvfrom(fd.get(), buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (received < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno == EHOSTUNREACH || errno == ENETUNREACH ? kPingUnreachable : -1;
        }
        // Anything classified as Reply::Other is dropped and the loop waits again.
        const Reply reply = classify(buffer, static_cast<size_t>(received), v6, raw, identifier);
        if (reply == Reply::Echo) return 0;
        if (reply == Reply::Unreachable) return kPingUnreachable;
    }
}

}  // namespace

int WmiPing(std::string_view machine, std::string_view, std::string_view, std::string_view address) {
    if (!machine.empty() || !acceptableAddress(address)) return -1;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type makes the resolver list each address once instead of once per type.
    hints.ai_socktype = SOCK_RAW;
    addrinfo* found = nullptr;
    if (getaddrinfo(std::string(address).c_str(), nullptr, &hints, &found) != 0 || !found) return -1;
    // The list is freed on every return below.
    const std::unique_ptr<addrinfo, AddrInfoDeleter> targets(found);
    int result = -1;
    // An address that gave -1 (for example, no socket for its family) passes to the next; the
    // first answer, time-out or unreachable ends the search, and other families are skipped.
    for (const addrinfo* target = found; target && result == -1; target = target->ai_next) {
        if (target->ai_family == AF_INET || target->ai_family == AF_INET6) result = pingOne(*target);
    }
    return result;
}

}  // namespace tw
