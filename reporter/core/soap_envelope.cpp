/*
 * Builds and reads SOAP 1.1 envelopes with pugixml. The three builders share startEnvelope for the
 * declaration, the envelope and the body, appendText for encoded element texts, and written, which
 * saves without formatting through CrKeepingWriter. Reading resolves each element's namespace by
 * walking up to the nearest xmlns declaration, so prefixes are matched by the namespace they stand
 * for rather than by spelling, then collects the body's first element with its child texts or its
 * fault parts. WsdlPortAddress walks a WSDL by local names only.
 */
#include "reporter/core/soap_envelope.h"

#include <pugixml.hpp>

#include "reporter/core/soap_text.h"

namespace tw {
namespace {

// The qualified root name; startEnvelope binds its soap prefix to kSoapEnvelopeNamespace.
constexpr const char* kEnvelope = "soap:Envelope";

// Collects the document's text; CR only ever stands in element texts here, and a
// character reference keeps it from being read back as a line end.
class CrKeepingWriter : public pugi::xml_writer {
  public:
    void write(const void* data, size_t size) override {
        const auto* bytes = static_cast<const char*>(data);
        for (size_t i = 0; i < size; ++i) {
            // Each CR in any chunk becomes the five-character reference; every other byte passes
            // unchanged.
            if (bytes[i] == '\r') {
                text_ += "&#13;";
            } else {
                text_.push_back(bytes[i]);
            }
        }
    }
    // Moves the text out, leaving the writer empty.
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

// A new document with the envelope and its body; returns the body.
pugi::xml_node startEnvelope(pugi::xml_document& document) {
    // The declaration node comes first so the version and encoding line is written before the root
    // element.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = document.append_child(kEnvelope);
    envelope.append_attribute("xmlns:soap") = std::string(kSoapEnvelopeNamespace).c_str();
    return envelope.append_child("soap:Body");
}

void appendText(pugi::xml_node parent, std::string_view name, std::string_view value) {
    // Values go through EncodeSoapText before pugixml escapes them, so DecodeSoapText on the
    // reading side restores the original bytes.
    parent.append_child(std::string(name).c_str()).text().set(EncodeSoapText(value).c_str());
}

std::string written(const pugi::xml_document& document) {
    CrKeepingWriter writer;
    // format_raw adds no indentation or line ends, so element texts are written exactly as set.
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.take();
}

std::string_view prefixOf(std::string_view qualifiedName) {
    // "soap:Body" gives the prefix "soap" and the local name "Body"; a name without a colon has no
    // prefix and is its own local name.
    const size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
}

std::string_view localName(std::string_view qualifiedName) {
    const size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The namespace an element's prefix (or its lack of one) stands for where it is.
std::string namespaceOf(pugi::xml_node node) {
    const std::string_view prefix = prefixOf(node.name());
    // An element without a prefix uses the default "xmlns"; the nearest declaration on it or an
    // ancestor wins, and none at all gives an empty namespace.
    const std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    for (pugi::xml_node at = node; at; at = at.parent()) {
        if (pugi::xml_attribute declared = at.attribute(attribute.c_str())) return declared.value();
    }
    return {};
}

pugi::xml_node firstElement(pugi::xml_node parent) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

pugi::xml_node childInNamespace(pugi::xml_node parent, std::string_view local, std::string_view ns) {
    // The resolved namespace is compared, so <s:Body> with s bound to the envelope namespace is
    // found as well as <soap:Body>.
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element && localName(child.name()) == local &&
            namespaceOf(child) == ns)
            return child;
    }
    return {};
}

// The first child element of that local name, and of that name attribute when one is given.
pugi::xml_node namedChild(pugi::xml_node parent, std::string_view local,
                          std::string_view nameAttribute = {}) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element || localName(child.name()) != local) continue;
        // Namespaces are not checked here; with no name given, the first element of that local
        // name matches.
        if (nameAttribute.empty() || child.attribute("name").value() == nameAttribute) return child;
    }
    return {};
}

// The text of a fault's unqualified child (faultcode, faultstring).
std::string faultPart(pugi::xml_node fault, std::string_view local) {
    // A missing part yields empty text, because the text of a null node is empty.
    return DecodeSoapText(namedChild(fault, local).text().get());
}

}  // namespace

std::string BuildSoapRequest(std::string_view ns, std::string_view operation,
                             const std::vector<SoapField>& fields) {
    pugi::xml_document document;
    pugi::xml_node call = startEnvelope(document).append_child(std::string(operation).c_str());
    // Declaring the namespace as the default on the operation element puts every field element in
    // it too.
    call.append_attribute("xmlns") = std::string(ns).c_str();
    for (const SoapField& field : fields)
        appendText(call, field.name, field.value);
    return written(document);
}

std::string BuildSoapResponse(std::string_view ns, std::string_view operation,
                              const std::optional<std::string>& result) {
    pugi::xml_document document;
    pugi::xml_node answer =
        startEnvelope(document).append_child((std::string(operation) + "Response").c_str());
    answer.append_attribute("xmlns") = std::string(ns).c_str();
    if (result) appendText(answer, std::string(operation) + "Result", *result);
    return written(document);
}

std::string BuildSoapFault(std::string_view faultCode, std::string_view faultString) {
    pugi::xml_document document;
    // Both parts are written unqualified, which is how faultPart finds them again.
    pugi::xml_node fault = startEnvelope(document).append_child("soap:Fault");
    appendText(fault, "faultcode", faultCode);
    appendText(fault, "faultstring", faultString);
    return written(document);
}

std::optional<SoapMessage> ParseSoapEnvelope(std::string_view xml, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<SoapMessage> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    pugi::xml_document document;
    // A field of blanks alone (a note of spaces, a lone line end) is text too.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        // The message names pugixml's description and the byte offset where parsing stopped.
        return fail("not XML (" + std::string(parsed.description()) + " at byte " +
                    std::to_string(parsed.offset) + ")");
    }
    const pugi::xml_node envelope = document.document_element();
    // The envelope is recognized by local name and resolved namespace, so any prefix bound to the
    // SOAP 1.1 namespace passes and an envelope in another namespace is refused.
    if (localName(envelope.name()) != "Envelope" || namespaceOf(envelope) != kSoapEnvelopeNamespace)
        return fail("not a SOAP envelope (its root element is <" + std::string(envelope.name()) + ">)");
    const pugi::xml_node body = childInNamespace(envelope, "Body", kSoapEnvelopeNamespace);
    // With no Body child, childInNamespace returns a null node and firstElement of it finds
    // nothing, so a missing body and an empty one fail alike.
    const pugi::xml_node element = firstElement(body);
    if (!element) return fail("a SOAP envelope without a body element");

    SoapMessage message;
    message.element = localName(element.name());
    message.ns = namespaceOf(element);
    // A fault counts only in the envelope namespace; its parts are read instead of fields.
    if (message.element == "Fault" && message.ns == kSoapEnvelopeNamespace) {
        message.fault = true;
        message.faultCode = faultPart(element, "faultcode");
        message.faultString = faultPart(element, "faultstring");
        return message;
    }
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        // Only direct child elements become fields, each with the text directly inside it; deeper
        // elements are not flattened.
        message.fields.push_back({std::string(localName(child.name())), DecodeSoapText(child.text().get())});
    }
    return message;
}

std::string WsdlPortAddress(std::string_view wsdl, std::string_view service, std::string_view port) {
    pugi::xml_document document;
    // An unparsable WSDL gives empty text, as does any lookup below that finds nothing, since
    // pugixml's null nodes and attributes yield empty values.
    if (!document.load_buffer(wsdl.data(), wsdl.size())) return {};
    // The service is sought only among the root's direct children, matched by its name attribute.
    const pugi::xml_node serviceNode = namedChild(document.document_element(), "service", service);
    return namedChild(namedChild(serviceNode, "port", port), "address").attribute("location").value();
}

const std::string* FindSoapField(const SoapMessage& message, std::string_view name) {
    for (const SoapField& field : message.fields) {
        // The first field of that name wins; the pointer stays valid while Message lives and its
        // fields are unchanged.
        if (field.name == name) return &field.value;
    }
    return nullptr;
}

}  // namespace tw
