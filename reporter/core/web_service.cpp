/*
 * Sends SOAP calls to the support service over HTTP and works out the addresses those calls go to.
 * GetOrvWebServiceSoap checks the address and returns a proxy. Each proxy operation goes through
 * call, which first resolves the endpoint, posts the SOAP envelope and turns the answer into a
 * SoapCall. The endpoint is read from a WSDL document when asked and is cached in the proxy, so
 * one proxy keeps state from call to call.
 */
#include "reporter/core/web_service.h"

#include "lib/client_settings.h"
#include "lib/registry.h"
#include "reporter/core/soap_envelope.h"

namespace tw {
namespace {

constexpr std::string_view kSupportServiceAddress = "https://support.halvern.example/QService/Qservice.asmx";
constexpr std::string_view kAddressValue = "SupportServiceAddress";

class SoapProxy : public OrvWebServiceSoap {
  public:
    SoapProxy(std::string address, bool fromWsdl, const HttpTimeouts& timeouts)
        : address_(std::move(address)), fromWsdl_(fromWsdl), timeouts_(timeouts) {}

    SoapCall TestConnection(std::string_view echo) override {
        // TestConnection requires a TestConnectionResult in the answer; ReportDiagnostics passes
        // false, so an answer without a result still counts as success there.
        return call("TestConnection", {{"Echo", std::string(echo)}}, true);
    }

    SoapCall ReportDiagnostics(int wsid, std::string_view report) override {
        return call("ReportDiagnostics", {{"wsid", std::to_string(wsid)}, {"Report", std::string(report)}},
                    false);
    }

  private:
    SoapCall call(std::string_view operation, const std::vector<SoapField>& fields, bool hasResult) {
        SoapCall outcome;
        if (!resolveEndpoint(outcome.error)) return outcome;
        // The SOAP action is the namespace followed by the operation's name, quoted, e.g. the
        // namespace then TestConnection.
        const std::string ns(kOrvServiceNamespace);
        const std::vector<std::string> headers = {
            "Content-Type: text/xml; charset=utf-8",
            "SOAPAction: \"" + ns + std::string(operation) + "\"",
        };
        std::string why;
        const auto answer =
            HttpPost(endpoint_, headers, BuildSoapRequest(ns, operation, fields), timeouts_, &why);
        // A transport failure leaves ok false, with the reason HttpPost gave.
        if (!answer) {
            outcome.error = why;
            return outcome;
        }
        const auto message = ParseSoapEnvelope(answer->body, &why);
        const bool success = answer->status >= 200 && answer->status < 300;
        // A fault is checked before the status, so a fault sent with a non-2xx status still
        // reports the service's own fault string, or its fault code when that string is empty.
        if (message && message->fault) {
            outcome.error = message->faultString.empty()
                                ? "the service answered with a fault (" + message->faultCode + ")"
                                : message->faultString;
        } else if (!success) {
            outcome.error = "the service answered with HTTP status " + std::to_string(answer->status);
        } else if (!message) {
            outcome.error = "the service's answer is " + why;
        } else if (message->element != std::string(operation) + "Response" || message->ns != ns) {
            outcome.error = "the service answered with <" + message->element + "> instead of <" +
                            std::string(operation) + "Response>";
        } else if (const std::string* result = FindSoapField(*message, std::string(operation) + "Result")) {
            outcome.ok = true;
            outcome.result = *result;
        } else if (hasResult) {
            outcome.error = "the service's answer holds no " + std::string(operation) + "Result";
        } else {
            outcome.ok = true;
        }
        return outcome;
    }

    bool resolveEndpoint(std::string& error) {
        // Once an endpoint is known it is reused; a failed WSDL read stores nothing, so the next
        // call tries again.
        if (!endpoint_.empty()) return true;
        if (!fromWsdl_) {
            endpoint_ = address_;
            return true;
        }
        std::string why;
        const auto answer = HttpGet(address_, timeouts_, &why);
        if (!answer) {
            error = "the service description could not be read: " + why;
            return false;
        }
        if (answer->status < 200 || answer->status >= 300) {
            error =
                "the service description could not be read: HTTP status " + std::to_string(answer->status);
            return false;
        }
        // The port's address is looked up by the service and port names, and it must itself be an
        // http or https address before it is used.
        const std::string location = WsdlPortAddress(answer->body, kOrvWsdlService, kOrvWsdlPort);
        if (!IsHttpAddress(location)) {
            error = "the service description at " + address_ + " names no http or https address for " +
                    std::string(kOrvWsdlPort);
            return false;
        }
        endpoint_ = location;
        return true;
    }

    const std::string address_;
    const bool fromWsdl_;
    const HttpTimeouts timeouts_;
    std::string endpoint_;  // where the calls go, once known
};

}  // namespace

std::unique_ptr<OrvWebServiceSoap> GetOrvWebServiceSoap(bool useWSDL, std::string_view addr,
                                                        const HttpTimeouts& timeouts) {
    // An empty address falls back to the service on localhost, with ?WSDL appended when the WSDL
    // is to be read.
    const std::string address = addr.empty() ? DefaultOrvServiceAddress(useWSDL) : std::string(addr);
    if (!IsHttpAddress(address)) return nullptr;
    return std::make_unique<SoapProxy>(address, useWSDL, timeouts);
}

std::string DefaultOrvServiceAddress(bool useWSDL) {
    const std::string address = "http://localhost" + std::string(kOrvServicePath);
    return useWSDL ? address + "?WSDL" : address;
}

std::string SupportServiceAddress() {
    TVettRegEdit registry;
    registry.Access = kRead;
    registry.SetKey(TQRClientSettings().RegistryKey);
    // The user key is read before the machine key, and the first non-empty value wins.
    for (TRootKey root : {hkCurrentUser, hkLocalMachine}) {
        registry.RootKey = root;
        const std::string address = VarToStr(registry.ReadValue(kAddressValue, std::string()));
        if (!address.empty()) return address;
    }
    return std::string(kSupportServiceAddress);
}

}  // namespace tw
