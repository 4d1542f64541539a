#include "reporter/core/web_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "lib/client_settings.h"
#include "lib/registry.h"
#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/special_folders.h"
#include "reporter/core/tests/soap_standin_peer.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::SoapStandInPeer;

// The envelope has no whitespace between elements, so recorded bodies can be compared as whole
// strings.
const std::string kEnvelopeStart =
    R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)";
const std::string kEnvelopeEnd = "</soap:Body></soap:Envelope>";

// The request line and headers of a recorded request, and its body.
struct Recorded {
    std::string head;
    std::string body;
};

// Splits at the first empty line. The head keeps the CR LF of its last header, so every header can
// be matched as "\r\nName: value\r\n". Text without an empty line is all head.
Recorded split(const std::string& http) {
    const size_t end = http.find("\r\n\r\n");
    if (end == std::string::npos) return {http, {}};
    return {http.substr(0, end + 2), http.substr(end + 4)};
}

TEST(OrvWebServiceSoap, TestConnectionSendsTheExactEnvelopeAndHeaders) {
    SoapStandInPeer service("ok");
    const auto soap = GetOrvWebServiceSoap(false, service.address());
    ASSERT_TRUE(soap);
    const SoapCall call = soap->TestConnection("Testing Testing");
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(call.result, "Testing Testing");

    const Recorded request = split(service.recorded(1, "http"));
    EXPECT_EQ(request.body, kEnvelopeStart +
                                R"(<TestConnection xmlns="http://www.halvern.example/QService/">)"
                                "<Echo>Testing Testing</Echo></TestConnection>" +
                                kEnvelopeEnd);
    EXPECT_THAT(request.head, ::testing::StartsWith("POST /QService/Qservice.asmx HTTP/1.1\r\n"));
    EXPECT_THAT(request.head, HasSubstr("\r\nContent-Type: text/xml; charset=utf-8\r\n"));
    EXPECT_THAT(request.head,
                HasSubstr("\r\nSOAPAction: \"http://www.halvern.example/QService/TestConnection\"\r\n"));
    // Content-Length must equal the recorded body's size.
    EXPECT_THAT(request.head,
                HasSubstr("\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n"));
    // No Expect header and no chunking: the body goes out with a fixed length in one request.
    EXPECT_THAT(request.head, Not(HasSubstr("Expect:")));
    EXPECT_THAT(request.head, Not(HasSubstr("Transfer-Encoding")));
}

TEST(OrvWebServiceSoap, ReportDiagnosticsCarriesTheReportByteForByte) {
    SoapStandInPeer service("ok");
    const auto soap = GetOrvWebServiceSoap(false, service.address());
    ASSERT_TRUE(soap);

    // In the envelope the CR becomes &#13; and & becomes &amp;.
    ASSERT_TRUE(soap->ReportDiagnostics(9996, "Report Date=01/02/24\r\nNotes=a & b").ok);
    EXPECT_EQ(split(service.recorded(1, "http")).body,
              kEnvelopeStart +
                  R"(<ReportDiagnostics xmlns="http://www.halvern.example/QService/">)"
                  "<wsid>9996</wsid><Report>Report Date=01/02/24&#13;\nNotes=a &amp; "
                  "b</Report></ReportDiagnostics>" +
                  kEnvelopeEnd);
    EXPECT_THAT(service.recorded(1, "http"),
                HasSubstr("\r\nSOAPAction: \"http://www.halvern.example/QService/ReportDiagnostics\"\r\n"));

    // A log copied into the report as it was: CR LF, control bytes, a NUL, bytes
    // that are not UTF-8, and a report of several megabytes.
    std::string log = "[05/03/08 14:07:09.046]\t1\tLog file created\r\n\x01\x1B[0m\0 Caf\xE9 \xFF\xFE\r\n";
    log.push_back('\0');
    std::string large;
    // The log is repeated until the report holds at least 3 MiB, 3145728 bytes.
    while (large.size() < 3 * 1024 * 1024)
        large += log;
    const SoapCall sent = soap->ReportDiagnostics(9996, large);
    ASSERT_TRUE(sent.ok) << sent.error;
    EXPECT_EQ(service.recorded(2, "wsid"), "9996");
    // A plain == keeps a failure from printing megabytes of report.
    EXPECT_TRUE(service.recorded(2, "Report") == large) << "the report came back changed";
}

TEST(OrvWebServiceSoap, EveryWayTheServiceCanFailBecomesAnError) {
    struct Case {
        const char* mode;
        const char* errorHolds;
    };
    // Each mode and the text its error must contain.
    const Case cases[] = {
        {"fault", "The stand-in service refuses this request"},
        {"500", "HTTP status 500"},
        {"non-xml", "not XML"},
    };
    for (const Case& c : cases) {
        SoapStandInPeer service(c.mode);
        const auto soap = GetOrvWebServiceSoap(false, service.address());
        ASSERT_TRUE(soap);
        // Both operations must fail in the same way.
        for (const SoapCall& call :
             {soap->TestConnection("Testing Testing"), soap->ReportDiagnostics(9996, "r")}) {
            EXPECT_FALSE(call.ok) << c.mode;
            EXPECT_THAT(call.error, HasSubstr(c.errorHolds)) << c.mode;
        }
        // Both requests reached the service, so every failure comes from the answer, not from a
        // refusal to send.
        EXPECT_EQ(service.requestCount(), 2) << c.mode;
    }
}

TEST(OrvWebServiceSoap, AFaultCarriesTheServicesOwnText) {
    SoapStandInPeer service("fault", {"--fault-string", "Report store full\r\n(try later) \xE9"});
    const SoapCall call = GetOrvWebServiceSoap(false, service.address())->ReportDiagnostics(9996, "r");
    EXPECT_FALSE(call.ok);
    // The fault string comes back byte for byte, with its CR LF and the non-UTF-8 byte 0xE9.
    EXPECT_EQ(call.error, "Report store full\r\n(try later) \xE9");
}

TEST(OrvWebServiceSoap, AWrongEchoComesBackAsItIsForTheCallerToCompare) {
    SoapStandInPeer service("wrong-echo");
    const SoapCall call = GetOrvWebServiceSoap(false, service.address())->TestConnection("Testing Testing");
    ASSERT_TRUE(call.ok) << call.error;
    // The client passes on whatever echo it gets; comparing it with what was sent is the caller's
    // job.
    EXPECT_EQ(call.result, "Testing Testing (changed)");
}

TEST(OrvWebServiceSoap, AServiceThatNeverAnswersEndsWithinTheTimeOut) {
    SoapStandInPeer service("hang");
    HttpTimeouts timeouts;
    // The total limit is 700 ms, and the error reports it as 0.7 seconds.
    timeouts.total = std::chrono::milliseconds(700);
    const auto soap = GetOrvWebServiceSoap(false, service.address(), timeouts);
    const auto start = std::chrono::steady_clock::now();
    const SoapCall call = soap->TestConnection("Testing Testing");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(call.ok);
    EXPECT_THAT(call.error, HasSubstr("within 0.7 seconds"));
    // The 15-second bound is loose on purpose; it only catches a call that waits without limit.
    EXPECT_LT(took, std::chrono::seconds(15)) << "the call must not wait for ever";
    EXPECT_EQ(service.requestCount(), 1);
}

TEST(OrvWebServiceSoap, NoServiceListeningIsAnError) {
    int port = 0;
    {
        SoapStandInPeer service("ok");
        port = std::stoi(service.address().substr(17));
    }
    const auto soap =
        GetOrvWebServiceSoap(false, "http://127.0.0.1:" + std::to_string(port) + "/QService/Qservice.asmx");
    const SoapCall call = soap->TestConnection("Testing Testing");
    EXPECT_FALSE(call.ok);
    EXPECT_FALSE(call.error.empty());
}

TEST(OrvWebServiceSoap, AnHttpsServiceWhoseCertificateIsNotTrustedIsRefused) {
    SoapStandInPeer service("ok", {"--tls"});
    const SoapCall call =
        GetOrvWebServiceSoap(false, service.address("https"))->TestConnection("Testing Testing");
    EXPECT_FALSE(call.ok);
    EXPECT_THAT(call.error, HasSubstr("certificate"));
    // A request count of zero shows the call fails before any request is sent.
    EXPECT_EQ(service.requestCount(), 0) << "nothing may be sent to an unchecked peer";
}

TEST(OrvWebServiceSoap, WithWsdlTheAddressComesFromTheServiceDescription) {
    SoapStandInPeer service("ok");
    // With WSDL on, the address names the service description and the client takes the call
    // address from it.
    const auto soap = GetOrvWebServiceSoap(true, service.address() + "?WSDL");
    ASSERT_TRUE(soap);
    const SoapCall call = soap->TestConnection("Testing Testing");
    ASSERT_TRUE(call.ok) << call.error;
    EXPECT_EQ(call.result, "Testing Testing");
    // Exactly one request is recorded for the one call.
    EXPECT_EQ(service.requestCount(), 1);

    // "?nothing" yields no description, so the call fails with an error naming it.
    const SoapCall missing = GetOrvWebServiceSoap(true, service.address() + "?nothing")->TestConnection("x");
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.error, HasSubstr("service description"));
}

TEST(GetOrvWebServiceSoap, MakesAProxyOnlyForAnHttpAddress) {
    struct Case {
        const char* address;
        bool proxy;
    };
    // The scheme is matched without regard to case. An empty address still gets a proxy. Another
    // scheme, no scheme or no host gives nullptr.
    const Case cases[] = {
        {"http://127.0.0.1/QService/Qservice.asmx", true},
        {"HTTPS://support.example/QService/Qservice.asmx", true},
        {"", true},
        {"ftp://support.example/QService", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/QService/Qservice.asmx", false},
        {"http://", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetOrvWebServiceSoap(false, c.address) != nullptr, c.proxy) << c.address;
    EXPECT_EQ(DefaultOrvServiceAddress(false), "http://localhost/QService/Qservice.asmx");
    // With WSDL the default address gains "?WSDL".
    EXPECT_EQ(DefaultOrvServiceAddress(true), "http://localhost/QService/Qservice.asmx?WSDL");
}

TEST(SupportServiceAddress, TheUserSettingThenTheMachineSettingThenOurOwn) {
    const std::string machine = platform::tempFolder() + "/machine.reg";
    const std::string key = TQRClientSettings().RegistryKey;
    std::ofstream(machine)
        << platform::HiveDocument::kHeader << "\n[" << key
        << "]\n\"SupportServiceAddress\"=\"https://reports.clinic.example/QService/Qservice.asmx\"\n";
    // A missing machine hive file leaves only the built-in address.
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, machine + ".missing");
    EXPECT_EQ(SupportServiceAddress(), "https://support.halvern.example/QService/Qservice.asmx");
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, machine);
    EXPECT_EQ(SupportServiceAddress(), "https://reports.clinic.example/QService/Qservice.asmx");
    TVettRegEdit user;
    user.SetKey(key);
    // A user setting wins over the machine setting.
    ASSERT_TRUE(user.WriteValue("SupportServiceAddress", "http://127.0.0.1:8080/QService/Qservice.asmx"));
    EXPECT_EQ(SupportServiceAddress(), "http://127.0.0.1:8080/QService/Qservice.asmx");
    // Resets the machine hive so later tests do not read this file.
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {});
}

}  // namespace
}  // namespace tw
