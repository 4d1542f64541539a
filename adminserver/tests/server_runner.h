#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"

// The server program as the tests and the benchmark start it.
namespace tw::testing {

// The program with Arguments, its standard error joined to its output so that
// its messages can be read line by line.
std::unique_ptr<testing::PeerProcess> startServerProgram(std::vector<std::string> arguments);

// The program on a port of its choosing (--port 0 is added), once it listens.
struct RunningServer {
    explicit RunningServer(std::vector<std::string> arguments);

    std::unique_ptr<testing::PeerProcess> process;
    int port = 0;         // 0 when it did not start
    std::string problem;  // then: what it printed instead
};

}  // namespace tw::testing
