#include "tools/soap-standin/soap_standin.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>

#include <cstdio>

#include "lib/file_text.h"
#include "lib/files.h"
#include "reporter/core/soap_envelope.h"
#include "reporter/core/web_service.h"

namespace tw::standin {
namespace {

// Held as a std::string so it can be compared with message.ns and concatenated into texts.
const std::string kNamespace(kOrvServiceNamespace);

// One reply's HTTP status, body and content type; the default is a 200 XML reply.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/xml; charset=utf-8";
};

// Every SOAP fault goes out as HTTP 500 with an XML body.
Answer fault(std::string_view code, std::string_view text) {
    return {500, BuildSoapFault(code, text)};
}

// The answer a correct service gives, or a client fault naming what is wrong.
Answer serviceAnswer(const httplib::Request& request, const SoapMessage& message, bool wrongEcho) {
    // Checks run in a fixed order: namespace, SOAPAction, content type, then the operation's
    // fields. The first check that fails decides the fault text.
    if (message.ns != kNamespace)
        return fault("soap:Client", "the operation's namespace is " + message.ns + ", not " + kNamespace);
    // The namespace and element name are joined with no separator added, then wrapped in double
    // quotes.
    const std::string action = "\"" + kNamespace + message.element + "\"";
    if (request.get_header_value("SOAPAction") != action)
        return fault("soap:Client", "the SOAPAction header is " + request.get_header_value("SOAPAction") +
                                        ", not " + action);
    // An exact string match, so "text/xml;charset=utf-8" without the space is faulted.
    if (request.get_header_value("Content-Type") != "text/xml; charset=utf-8")
        return fault("soap:Client", "the content type is " + request.get_header_value("Content-Type"));
    if (message.element == "TestConnection") {
        const std::string* echo = FindSoapField(message, "Echo");
        // Echo must be the only field. An empty Echo is accepted and echoed back.
        if (!echo || message.fields.size() != 1)
            return fault("soap:Client", "TestConnection takes Echo alone");
        return {200,
                BuildSoapResponse(kNamespace, "TestConnection", wrongEcho ? *echo + " (changed)" : *echo)};
    }
    if (message.element == "ReportDiagnostics") {
        const std::string* wsid = FindSoapField(message, "wsid");
        const std::string* report = FindSoapField(message, "Report");
        // Exactly wsid and Report are allowed, and wsid must be non-empty with every character a
        // digit or '-'. "42" and "-7" pass; "" and "4a" get the fault.
        if (!wsid || !report || message.fields.size() != 2 || wsid->empty() ||
            wsid->find_first_not_of("-0123456789") != std::string::npos)
            return fault("soap:Client", "ReportDiagnostics takes an integer wsid and a Report");
        // A successful ReportDiagnostics reply carries no result value.
        return {200, BuildSoapResponse(kNamespace, "ReportDiagnostics", std::nullopt)};
    }
    return fault("soap:Client", "no operation " + message.element);
}

// The description a WSDL reader needs: the service, its port and their address.
std::string wsdl(bool tls, int port) {
    const std::string location = (tls ? "https" : "http") + std::string("://127.0.0.1:") +
                                 std::to_string(port) + std::string(kOrvServicePath);
    return R"(<?xml version="1.0" encoding="utf-8"?>
<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns=")" +
           kNamespace + R"(" targetNamespace=")" + kNamespace + R"(">
  <wsdl:service name=")" +
           std::string(kOrvWsdlService) + R"(">
    <wsdl:port name=")" +
           std::string(kOrvWsdlPort) + R"(" binding="tns:OrvWebServiceSoap">
      <soap:address location=")" +
           location + R"(" />
    </wsdl:port>
  </wsdl:service>
</wsdl:definitions>
)";
}

// Only 1 to 64 ASCII letters, digits or underscores are allowed, so a field name cannot add
// separators or dots to a record file's path. "Report" passes; "../x" and "" do not.
bool plainFieldName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// A write failure is only reported on stderr, and recording goes on with the next file.
void writeFile(const std::string& path, std::string_view text) {
    std::string error;
    if (!WriteFileText(path, text, 0644, &error)) std::fprintf(stderr, "soap-standin: %s\n", error.c_str());
}

// A server with a new self-signed certificate for 127.0.0.1, valid for a day.
std::unique_ptr<httplib::Server> tlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // Version value 2 is X.509 v3, since versions count from zero.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    // Valid from now to 24 × 3600 = 86400 seconds later.
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, and the key signs its own certificate, which makes it
    // self-signed.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return server;
}

void serverSocketOptions(socket_t socket) {
    const int yes = 1;
    // SO_REUSEADDR lets a new run bind a port that an earlier run's closed connections still hold.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

// The names must match exactly, case included. main turns nullopt into exit status 2.
std::optional<Mode> modeNamed(const std::string& name) {
    if (name == "ok") return Mode::Ok;
    if (name == "fault") return Mode::Fault;
    if (name == "500") return Mode::Status500;
    if (name == "non-xml") return Mode::NonXml;
    if (name == "wrong-echo") return Mode::WrongEcho;
    if (name == "hang") return Mode::Hang;
    return std::nullopt;
}

// TLS or plain HTTP is chosen once here, from the options.
SoapStandIn::SoapStandIn(Options options)
    : options_(std::move(options)), http_(options_.tls ? tlsServer() : std::make_unique<httplib::Server>()) {
    http_->set_socket_options(serverSocketOptions);
    http_->Get(std::string(kOrvServicePath),
               [this](const httplib::Request& request, httplib::Response& response) {
                   // Only a query carrying WSDL or wsdl gets the document; any other GET on the
                   // path gets 404. port_ is read per request, so the address shows the port that
                   // bind stored.
                   if (!request.has_param("WSDL") && !request.has_param("wsdl")) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(wsdl(options_.tls, port_), "text/xml; charset=utf-8");
               });
    http_->Post(std::string(kOrvServicePath), [this](const httplib::Request& request,
                                                     httplib::Response& response) {
        // The record's head is the request line plus the headers. The address and port entries
        // cpp-httplib adds to the header list are left out, so records hold what the client sent.
        std::string head = request.method + " " + request.target + " " + request.version + "\r\n";
        for (const auto& [name, value] : request.headers) {
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
                name != "LOCAL_PORT")
                head += name + ": " + value + "\r\n";
        }
        std::string error;
        // Parsed before the mode is considered, so requests are recorded with their fields in
        // every mode.
        const auto message = ParseSoapEnvelope(request.body, &error);
        // Fields are recorded only for a parsed envelope that is not a fault; otherwise only the
        // .http file is written.
        record(head, request.body, message && !message->fault ? &message->fields : nullptr);

        Answer answer;
        switch (options_.mode) {
            // No answer is ever written. The loop re-enters pause after any signal that returns,
            // so the handler stays blocked until the process ends.
            case Mode::Hang:
                // Holds the connection until the stand-in is ended.
                for (;;)
                    pause();
            case Mode::Fault:
                answer = fault("soap:Server", options_.faultString);
                break;
            case Mode::Status500:
                answer = {500, "<html><body><h1>500 Internal Server Error</h1></body></html>\n", "text/html"};
                break;
            case Mode::NonXml:
                answer = {200, "The stand-in answers with plain text.\n", "text/plain"};
                break;
            case Mode::Ok:
            case Mode::WrongEcho:
                // A body that does not parse gets a client fault carrying the parser's error text.
                answer = message ? serviceAnswer(request, *message, options_.mode == Mode::WrongEcho)
                                 : fault("soap:Client", "the request is " + error);
                break;
        }
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType);
    });
}

SoapStandIn::~SoapStandIn() = default;

// Either path yields the bound port or -1. The error names the requested port, which is 0 when any
// port was asked for.
std::optional<int> SoapStandIn::bind(int port, std::string& error) {
    const int bound = port == 0 ? http_->bind_to_any_port("127.0.0.1")
                                : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        error = "cannot listen on 127.0.0.1 port " + std::to_string(port);
        return std::nullopt;
    }
    // Stored for the WSDL address, which is why run must follow bind.
    port_ = bound;
    return bound;
}

// Blocks, serving requests, until the server stops; false when listening fails.
bool SoapStandIn::run() {
    return http_->listen_after_bind();
}

void SoapStandIn::record(const std::string& head, const std::string& body,
                         const std::vector<SoapField>* fields) {
    // With no record folder nothing is numbered, and the counter stays unchanged.
    if (options_.recordFolder.empty()) return;
    int number = 0;
    {
        std::lock_guard lock(lock_);
        // The number is taken under the lock so concurrent handlers never share one. The first
        // request is 1; the second gives the stem request-0002.
        number = ++requests_;
    }
    char stem[32];
    std::snprintf(stem, sizeof stem, "request-%04d", number);
    // %04d is a minimum width: request 12345 gives request-12345, which still fits in the 32-byte
    // stem.
    const std::string base = AddTrailingBackslash(options_.recordFolder) + stem;
    // Each field's decoded text on its own, so a reader can compare the bytes that came.
    if (fields) {
        for (const SoapField& field : *fields) {
            // Fields with other names are skipped without a message. A name that appears twice
            // overwrites its earlier file.
            if (plainFieldName(field.name)) writeFile(base + "." + field.name, field.value);
        }
    }
    // Written last: once it is there, the request's files are complete.
    writeFile(base + ".http", head + "\r\n" + body);
}

}  // namespace tw::standin
