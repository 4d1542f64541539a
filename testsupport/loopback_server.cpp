/*
 * Starts the suite's server programs with standard error merged into standard output, then reads
 * their first line to learn the port each one chose; url builds loopback addresses from that port.
 */
#include "testsupport/loopback_server.h"

namespace tw::testing {

std::unique_ptr<PeerProcess> StartWithJoinedOutput(const std::string& program,
                                                   std::vector<std::string> arguments) {
    // The shell's exec replaces the shell with Program, taking Program as $0 and the arguments as
    // $@, and the redirection joins standard error to standard output for good.
    arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" 2>&1", program});
    return std::make_unique<PeerProcess>("/bin/sh", arguments);
}

LoopbackServer::LoopbackServer(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--port", "0"});
    process = StartWithJoinedOutput(program, std::move(arguments));
    const auto line = process->readLine();
    const std::string ready = "ready port=";
    if (line && line->rfind(ready, 0) == 0) {
        port = std::stoi(line->substr(ready.size()));
    } else {
        problem = line.value_or("(nothing)");
    }
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace tw::testing
