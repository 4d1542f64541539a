#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reporter/core/http_transport.h"

// The support web service as Sysnote calls it: SOAP 1.1, document/literal, every
// operation in one namespace and its SOAP action the namespace followed by the
// operation's name.
namespace tw {

inline constexpr std::string_view kOrvServiceNamespace = "http://www.halvern.example/QService/";
inline constexpr std::string_view kOrvServicePath = "/QService/Qservice.asmx";
// The service and port a WSDL document is searched for.
inline constexpr std::string_view kOrvWsdlService = "QService1";
inline constexpr std::string_view kOrvWsdlPort = "OrvWebServiceSoap";

// How one call went: Ok with the operation's answer in Result, or Error saying why
// not (the service's fault string, the HTTP status, or what the transport met).
struct SoapCall {
    bool ok = false;
    std::string result;
    std::string error;
};

class OrvWebServiceSoap {
  public:
    virtual ~OrvWebServiceSoap() = default;
    // The service answers with Echo unchanged.
    virtual SoapCall TestConnection(std::string_view echo) = 0;
    // Uploads one report text under the number Wsid.
    virtual SoapCall ReportDiagnostics(int wsid, std::string_view report) = 0;
};

// A proxy of the service at Addr (the default address when empty), for one thread
// at a time. With UseWSDL, Addr is the service's WSDL document, read at the first
// call for the address of the port OrvWebServiceSoap of the service QService1.
// Every call is bounded by Timeouts. Nothing when Addr is not an http or https
// address.
std::unique_ptr<OrvWebServiceSoap> GetOrvWebServiceSoap(bool useWSDL, std::string_view addr = {},
                                                        const HttpTimeouts& timeouts = {});

// The address used when none is given: the service on this machine, or its WSDL.
std::string DefaultOrvServiceAddress(bool useWSDL);

// Where Sysnote sends its reports: the value SupportServiceAddress of the suite's
// user key, else of its machine key, else the support service's own address.
std::string SupportServiceAddress();

}  // namespace tw
