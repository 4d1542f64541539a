#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

namespace tw::testing {

// Program with Arguments, its standard error joined to its output, which the test
// reads line by line.
std::unique_ptr<PeerProcess> StartWithJoinedOutput(const std::string& program,
                                                   std::vector<std::string> arguments);

// A server program of the suite run beside a test on a port of 127.0.0.1 that it
// chooses itself: it is given "--port 0" after Arguments and says "ready port=N"
// once it listens.
struct LoopbackServer {
    LoopbackServer(const std::string& program, std::vector<std::string> arguments);

    // "http://127.0.0.1:<port>" followed by Path.
    std::string url(const std::string& path) const;

    std::unique_ptr<PeerProcess> process;
    int port = 0;         // 0 when it did not start
    std::string problem;  // then: what it said instead
};

}  // namespace tw::testing
