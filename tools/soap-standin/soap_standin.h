#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "reporter/core/soap_envelope.h"

namespace httplib {
class Server;
}

// A loopback stand-in for the support web service: it checks each SOAP request
// as the service expects it, records it, and answers as its mode says.
namespace tw::standin {

enum class Mode {
    Ok,         // the right answers
    Fault,      // HTTP 500 with a SOAP fault
    Status500,  // HTTP 500 with an HTML page
    NonXml,     // HTTP 200 with plain text
    WrongEcho,  // TestConnection answers with another text
    Hang,       // never answers
};

std::optional<Mode> modeNamed(const std::string& name);

struct Options {
    Mode mode = Mode::Ok;
    std::string recordFolder;  // empty: nothing is recorded
    std::string faultString = "The stand-in service refuses this request";
    // Serve https with a throw-away self-signed certificate that no client trusts.
    bool tls = false;
};

class SoapStandIn {
  public:
    explicit SoapStandIn(Options options);
    ~SoapStandIn();

    // Listens on 127.0.0.1 (port 0: any free one); the port, or nothing with Error set.
    std::optional<int> bind(int port, std::string& error);
    // Serves for ever; false when the socket failed.
    bool run();

  private:
    // Writes the request (request line, headers, empty line, body) and the decoded
    // text of each of its fields to the record folder.
    void record(const std::string& head, const std::string& body, const std::vector<SoapField>* fields);

    Options options_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    std::mutex lock_;
    int requests_ = 0;
};

}  // namespace tw::standin
