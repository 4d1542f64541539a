// soap-standin: a loopback stand-in for the support web service, for the tests
// of Sysnote and its library and for trying Sysnote by hand.
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "lib/files.h"
#include "tools/soap-standin/soap_standin.h"

namespace {

using namespace tw::standin;

// Printed to stdout on --help, with exit status 0.
const char* const kUsage =
    R"usage(Usage: soap-standin [--port N] [--mode MODE] [--record FOLDER] [--fault-string TEXT] [--tls]

Serves the support web service's SOAP operations TestConnection and
ReportDiagnostics at http://127.0.0.1:<port>/QService/Qservice.asmx, and its
WSDL at the same address with ?WSDL. Each request is checked as the service
expects it (namespace, SOAPAction header, content type, fields); a request that
is wrong gets a SOAP fault (soap:Client) saying what is wrong.

Options:
  --port N          the port on 127.0.0.1; 0 (the default) picks a free one
  --mode MODE       how it answers every request:
                      ok          the right answers (the default)
                      fault       HTTP 500 with a SOAP fault (soap:Server)
                      500         HTTP 500 with an HTML page
                      non-xml     HTTP 200 with plain text
                      wrong-echo  TestConnection answers "<Echo> (changed)"
                      hang        never answers (until the stand-in ends)
  --record FOLDER   writes each request as FOLDER/request-NNNN.http (request
                    line, headers, an empty line, the body) and, for a request
                    that is a SOAP envelope, the decoded text of each field as
                    FOLDER/request-NNNN.<field> (e.g. request-0002.Report); the
                    .http file is written last. The folder is made when missing.
  --fault-string T  the faultstring of the fault mode
  --tls             serve https with a new self-signed certificate, which a
                    client that checks certificates refuses
  --help            this text

Once listening it prints "ready port=<N>" on a line of its own. SIGTERM or
SIGINT ends it. Exit status: 1 when it cannot listen or its socket fails,
2 for a wrong command line.
)usage";

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int port = 0;
    // Arguments are read left to right. For a repeated option the last value wins; each --record
    // folder is still made.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // --help ends the tool at once, but only once scanning reaches it. In "--port x --help",
        // the bad port already exits with status 2.
        if (word == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (word == "--tls") {
            options.tls = true;
            continue;
        }
        // Any other word, including a bare value with no option before it, is rejected with status
        // 2.
        if (word != "--port" && word != "--mode" && word != "--record" && word != "--fault-string") {
            std::fprintf(stderr, "soap-standin: unknown argument %s (see --help)\n", word.c_str());
            return 2;
        }
        // A value-taking option given last on the line has nothing to read.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "soap-standin: %s needs a value\n", word.c_str());
            return 2;
        }
        // The next word is taken whatever it is, so "--fault-string --tls" sets the fault string
        // to "--tls".
        const std::string value = argv[++i];
        if (word == "--port") {
            int number = -1;
            // The whole value must parse. "80x" stops early, "-1" parses but is below 0, "70000"
            // exceeds 65535, and a number too large for int reports an error; all four exit with
            // status 2.
            const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (problem != std::errc() || end != value.data() + value.size() || number < 0 ||
                number > 65535) {
                std::fprintf(stderr, "soap-standin: --port %s is not a port number (0 to 65535)\n",
                             value.c_str());
                return 2;
            }
            port = number;
        } else if (word == "--mode") {
            const auto mode = modeNamed(value);
            if (!mode) {
                std::fprintf(stderr, "soap-standin: no mode %s (see --help)\n", value.c_str());
                return 2;
            }
            options.mode = *mode;
        } else if (word == "--record") {
            // The folder is made while parsing, so it exists even if a later argument fails.
            if (!tw::ForceDirs(value)) {
                std::fprintf(stderr, "soap-standin: cannot make the folder %s\n", value.c_str());
                return 2;
            }
            options.recordFolder = value;
        } else {
            // By elimination the word here is --fault-string.
            options.faultString = value;
        }
    }

    // A client that hangs up must not end the stand-in.
    signal(SIGPIPE, SIG_IGN);

    SoapStandIn server(options);
    std::string error;
    // With port 0 the returned value is the free port actually chosen.
    const auto bound = server.bind(port, error);
    if (!bound) {
        std::fprintf(stderr, "soap-standin: %s\n", error.c_str());
        return 1;
    }
    // Reports the bound port, not the requested one, so a caller that asked for 0 learns the real
    // port from this line.
    std::printf("ready port=%d\n", *bound);
    // Flushed at once because stdout to a pipe is fully buffered, and a waiting caller reads this
    // line to know the server is listening.
    std::fflush(stdout);

    // It serves until a signal ends it: what it recorded is complete at any moment.
    return server.run() ? 0 : 1;
}
