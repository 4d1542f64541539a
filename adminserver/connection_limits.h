#pragma once

#include <chrono>
#include <cstddef>

namespace tw {

// How long the server gives each connection, so that slow or idle clients hold
// nothing but their own connection, and only for a while.
struct ConnectionLimits {
    // A request's line and headers must all have come within this time: from the
    // connection's start for its first request, from its first byte for the next.
    std::chrono::milliseconds requestDeadline{5000};
    // A connection kept alive with no next request begun is closed after this.
    std::chrono::milliseconds keepAliveIdle{2000};
    // A reply of which no byte could be sent for this long is given up.
    std::chrono::milliseconds sendStall{10000};
    // Requests answered at once, each on a thread; more wait for one to finish.
    // Connections waiting for their request take no thread.
    std::size_t maxAnswering = 128;
    std::size_t maxRequestsPerConnection = 100;
};

}  // namespace tw
