/*
 * Decides once per process whether a PulseAudio sound server can be reached, by trying to connect
 * to its Unix sockets. PULSE_SERVER, when set, replaces the default socket list entirely, and any
 * entry in it that is not an absolute path is accepted without a check.
 */
#include "popups/sound/sound_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace tw {
namespace {

bool acceptsConnection(const std::string& socketPath) {
    sockaddr_un address{};
    // An empty path cannot be connected to, and neither can one that leaves no room in sun_path
    // for the terminating NUL.
    if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    // The copy includes the NUL, and the zero-initialised address pads the rest.
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // The socket is only a probe, so it is closed at once whether or not the connection succeeded.
    close(fd);
    return connected;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool probe() {
    // PULSE_SERVER lists servers separated by blanks; a local one is written
    // "unix:<path>" or as a bare absolute path, anything else is a network address.
    const std::string named = environment("PULSE_SERVER");
    if (!named.empty()) {
        std::istringstream servers(named);
        std::string server;
        while (servers >> server) {
            // For example, "unix:/run/x" becomes "/run/x", while "unix:" alone becomes empty and
            // is accepted below as a network name.
            if (server.rfind("unix:", 0) == 0) server.erase(0, 5);
            if (server.empty() || server[0] != '/') return true;
            if (acceptsConnection(server)) return true;
        }
        // Every entry was a local socket and none of them answered, so there is no server and the
        // default sockets are not tried.
        return false;
    }
    std::vector<std::string> sockets;
    // PULSE_RUNTIME_PATH takes precedence over XDG_RUNTIME_DIR, and only one of the two
    // contributes a path.
    if (const std::string runtime = environment("PULSE_RUNTIME_PATH"); !runtime.empty())
        sockets.push_back(runtime + "/native");
    else if (const std::string xdg = environment("XDG_RUNTIME_DIR"); !xdg.empty())
        sockets.push_back(xdg + "/pulse/native");
    sockets.emplace_back("/var/run/pulse/native");
    for (const std::string& path : sockets)
        if (acceptsConnection(path)) return true;
    return false;
}

}  // namespace

bool SoundServerReachable() {
    // The function-local static runs probe on the first call only. Later calls return the same
    // answer even if a server appears or goes away.
    static const bool reachable = probe();
    return reachable;
}

}  // namespace tw
