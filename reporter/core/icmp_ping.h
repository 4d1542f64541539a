#pragma once

#include <string_view>

// One ICMP echo to a host, as the report's server test sends it.
namespace tw {

// Status codes of a ping beside 0 (the host answered).
inline constexpr int kPingTimedOut = 11010;
inline constexpr int kPingUnreachable = 11003;

// Sends one echo request to Address from this machine and waits up to four
// seconds for the reply: 0 when it answered, kPingTimedOut or kPingUnreachable
// when not, -1 when no echo could be sent (the name does not resolve, no ICMP
// socket may be opened here, or Machine names another computer, which cannot be
// asked to ping for us; User and Password are a remote machine's and unused).
// An unprivileged ICMP socket is tried first, then a raw one. Address goes to the
// resolver only, never to a program; one that is empty, starts with '-' or holds
// a control character or blank is refused (-1).
int WmiPing(std::string_view machine, std::string_view user, std::string_view password,
            std::string_view address);

}  // namespace tw
