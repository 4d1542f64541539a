// adminserver: the administration server of a managed installation. It serves
// the help pages under /wren/ and the install-on-demand downloads under /install/
// from a folder, over plain HTTP.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "adminserver/admin_server.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/variant.h"

namespace {

using namespace tw;

// The usage is printed to stdout only for --help; argument errors print a one-line message to
// stderr instead.
const char* const kUsage = R"(Usage: adminserver [--root FOLDER] [--port N] [--bind ADDRESS]

Serves the files of FOLDER over HTTP to the suite's programs of a managed
installation: GET and HEAD of /wren/<file> (the console's help pages) read
FOLDER/wren/<file>, and of /install/<file> (downloads such as ExSounds.cab)
read FOLDER/install/<file>. Nothing else is served; nothing is ever written.

Options:
  --root FOLDER    the folder served (default: the www folder beside this
                   program, which the build fills with the help pages)
  --port N         the port; default the user setting ADMINRPTPORT, else 8888.
                   0 lets the system pick a free port.
  --bind ADDRESS   the address to listen on (default 127.0.0.1); 0.0.0.0 or ::
                   for every interface
  --help           this text

Once listening it prints "ready port=<N>" on a line of its own. Every request
is logged as one line in the suite's log folder (~/.local/share/HLVN/data/,
file 1-adminserver-LogFile-<user>-<computer>.log). SIGTERM or SIGINT (Ctrl+C)
ends it cleanly. Exit status: 0 after a clean end, 1 when it cannot serve,
2 for a wrong command line or setting.
)";

struct Options {
    std::string root;
    // Left empty unless --port is given, in which case the user setting is not read.
    std::optional<int> port;
    std::string address = "127.0.0.1";
};

std::optional<int> portNumber(std::string_view text) {
    int port = -1;
    // from_chars takes no leading '+' or spaces; "-1" parses and fails the range check, "80x"
    // fails the end check and "65536" fails the range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
        return std::nullopt;
    return port;
}

// The options, or nothing after a message on stderr (or the usage on stdout for
// --help, with Help set).
std::optional<Options> parseOptions(int argc, char** argv, bool& help) {
    Options options;
    options.root = GetAppPath() + "www";
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help") {
            help = true;
            std::fputs(kUsage, stdout);
            return std::nullopt;
        }
        // Every accepted option takes a value; when one is repeated, the last value wins.
        if (word != "--root" && word != "--port" && word != "--bind") {
            std::fprintf(stderr, "adminserver: unknown argument %s (see --help)\n", word.c_str());
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "adminserver: %s needs a value\n", word.c_str());
            return std::nullopt;
        }
        // The pre-increment consumes the value, so it is never read as an argument itself.
        const std::string value = argv[++i];
        if (word == "--root") options.root = value;
        if (word == "--bind") options.address = value;
        if (word == "--port") {
            options.port = portNumber(value);
            if (!options.port) {
                std::fprintf(stderr, "adminserver: --port %s is not a port number (0 to 65535)\n",
                             value.c_str());
                return std::nullopt;
            }
        }
    }
    return options;
}

// The port the suite's programs are told to use: the user's ADMINRPTPORT.
std::optional<int> settingsPort() {
    TQRClientSettings settings;
    const Variant value = settings.ReadValue(kAdminReportPortValue, kDefaultAdminReportPort);
    // A value that does not convert falls back to the default; 0 is refused here although --port 0
    // is accepted.
    const int port = VarToInt(value).value_or(kDefaultAdminReportPort);
    if (port < 1 || port > 65535) {
        std::fprintf(stderr, "adminserver: the setting %s holds %s, not a port number\n",
                     kAdminReportPortValue, VarToStr(value).c_str());
        return std::nullopt;
    }
    return port;
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    const auto options = parseOptions(argc, argv, help);
    // --help ends with status 0; every other parsing failure ends with status 2.
    if (!options) return help ? 0 : 2;
    const auto port = options->port ? options->port : settingsPort();
    if (!port) return 2;

    // The signals are taken by sigwait below; every thread started from here on
    // inherits the block, so none of them is interrupted.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    // Blocked before any thread exists, so the listener and every thread httplib starts inherit
    // the mask, and only sigwait receives these signals.
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    // A client that hangs up mid-download must not end the server.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    // The folder is opened before binding, so a bad root ends with status 1 without ever
    // listening.
    auto folder = ServedFolder::open(options->root, error);
    if (!folder) {
        std::fprintf(stderr, "adminserver: %s\n", error.c_str());
        return 1;
    }
    // Read now because the folder is moved into the server on the next lines.
    const std::string servedFolder = folder->realPath();
    TLogger logger;
    RequestLog log(logger);
    AdminServer server(std::move(*folder), log);
    const auto bound = server.bind(options->address, *port, error);
    if (!bound) {
        std::fprintf(stderr, "adminserver: %s\n", error.c_str());
        return 1;
    }
    log.note("Serving " + servedFolder + " on " + options->address + " port " + std::to_string(*bound),
             ecInfo);
    std::printf("ready port=%d\n", *bound);
    // Flushed at once so a parent that reads stdout through a pipe sees the ready line without
    // waiting for the buffer to fill.
    std::fflush(stdout);

    std::atomic<bool> stopping = false;
    bool servedWell = true;
    // run() blocks, so it gets its own thread while this one waits for a signal.
    std::thread listener([&] {
        servedWell = server.run();
        // Ended on its own: wake the wait below.
        if (!stopping) kill(getpid(), SIGTERM);
    });
    int received = 0;
    sigwait(&endSignals, &received);
    // Set before stop(), so that a run() ended by stop() does not send a second SIGTERM.
    stopping = true;
    server.stop();
    // Joined before servedWell is read, because the listener thread writes it.
    listener.join();
    log.note(servedWell ? "Stopped" : "Stopped: the server socket failed", servedWell ? ecInfo : ecError);
    return servedWell ? 0 : 1;
}
