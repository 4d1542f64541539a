#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// SOAP 1.1 envelopes in document/literal style, written and read with pugixml.
// Element texts are carried with EncodeSoapText, so any bytes come back as they
// went; CR is written as &#13;.
namespace tw {

inline constexpr std::string_view kSoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// One child element of an operation's element: its local name and its text.
struct SoapField {
    std::string name;
    std::string value;
    bool operator==(const SoapField&) const = default;
};

// <soap:Envelope><soap:Body><Operation xmlns="Namespace"> with one element per field, in order.
std::string BuildSoapRequest(std::string_view ns, std::string_view operation,
                             const std::vector<SoapField>& fields);
// The answer to Operation: <OperationResponse xmlns="Namespace">, holding
// <OperationResult> when the operation gives a result.
std::string BuildSoapResponse(std::string_view ns, std::string_view operation,
                              const std::optional<std::string>& result);
// A soap:Fault with its faultcode (e.g. "soap:Server") and faultstring.
std::string BuildSoapFault(std::string_view faultCode, std::string_view faultString);

// What one envelope says: the first element of its body, or its fault.
struct SoapMessage {
    std::string element;            // local name of the body's first element
    std::string ns;                 // that element's namespace
    std::vector<SoapField> fields;  // its child elements, texts decoded
    bool fault = false;
    std::string faultCode;
    std::string faultString;
};

// Nothing when Xml is not a SOAP 1.1 envelope with a body holding an element;
// Error then says why.
std::optional<SoapMessage> ParseSoapEnvelope(std::string_view xml, std::string* error);

// The address (soap:address location) of Port of Service in a WSDL document;
// empty when the document names none.
std::string WsdlPortAddress(std::string_view wsdl, std::string_view service, std::string_view port);

// The text of the field Name, when present.
const std::string* FindSoapField(const SoapMessage& message, std::string_view name);

}  // namespace tw
