/*
 * Starts the server program through /bin/sh so that its standard error joins its output.
 * RunningServer adds --port 0 and reads the first line: "ready port=N" gives the port, and any
 * other line, or none, is kept as the problem.
 */
#include "adminserver/tests/server_runner.h"

namespace tw::testing {

std::unique_ptr<testing::PeerProcess> startServerProgram(std::vector<std::string> arguments) {
    // In the shell, "$0" is the program and "$@" its arguments; exec replaces the shell.
    arguments.insert(arguments.begin(), {"-c", "exec \"$0\" \"$@\" 2>&1", ADMINSERVER});
    return std::make_unique<testing::PeerProcess>("/bin/sh", arguments);
}

RunningServer::RunningServer(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--port", "0"});
    process = startServerProgram(std::move(arguments));
    const auto line = process->readLine();
    const std::string ready = "ready port=";
    if (line && line->rfind(ready, 0) == 0) {
        port = std::stoi(line->substr(ready.size()));
    } else {
        problem = line.value_or("(nothing)");
    }
}

}  // namespace tw::testing
