/*
 * Helpers over pugixml for reading, editing and writing settings documents. ParseXmlText loads
 * text with kSettingsParseOptions and turns any failure into a single message. ElementText and
 * SetElementText treat text and CDATA children as the element's own text. The printers write
 * through StringWriter into a std::string without indentation, while the last three helpers build
 * markup by hand and end every line with CR LF.
 */
#include "lib/xml_text.h"

#include "lib/strings.h"

namespace tw {
namespace {

// format_raw drops indentation and line breaks. format_no_empty_element_tags writes "<a></a>"
// rather than "<a/>".
constexpr unsigned kCompactOutput = pugi::format_raw | pugi::format_no_empty_element_tags;

// Appends pugixml's printed output to the caller's string, which must outlive the writer.
class StringWriter : public pugi::xml_writer {
  public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

  private:
    std::string& out_;
};

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

}  // namespace

bool ParseXmlText(pugi::xml_document& document, std::string_view text, std::string_view what,
                  std::string* error) {
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), kSettingsParseOptions, pugi::encoding_utf8);
    std::string reason;
    // Both ways of ending up without a root element give the same reason, and they are tested
    // before the general malformed case.
    if (result.status == pugi::status_no_document_element || (result && !document.document_element())) {
        reason = "no root element found";
    } else if (!result) {
        // Gives, for instance, "10207.xml: malformed XML at byte 42: ..." once What is put in
        // front; the offset counts bytes into Text.
        reason = "malformed XML at byte " + std::to_string(result.offset) + ": " + result.description();
    } else {
        return true;
    }
    if (error != nullptr) *error = std::string(what) + ": " + reason;
    return false;
}

std::string ElementText(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node& child : element.children()) {
        if (isText(child)) text += child.value();
    }
    return text;
}

void SetElementText(pugi::xml_node element, std::string_view text) {
    // The next sibling is taken before the removal, because a removed node can no longer lead to
    // its siblings.
    for (pugi::xml_node child = element.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (isText(child)) element.remove_child(child);
        child = next;
    }
    // Prepending keeps the new text ahead of the remaining child elements. Empty text leaves no
    // text node at all.
    if (!text.empty()) element.prepend_child(pugi::node_pcdata).set_value(std::string(text).c_str());
}

bool HasChildElements(const pugi::xml_node& element) {
    return bool(element.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }));
}

// Returns an empty node, which tests false, when no child element matches.
pugi::xml_node FindChildElementCaseBlind(const pugi::xml_node& parent, std::string_view name) {
    return parent.find_child([name](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && SameText(n.name(), name);
    });
}

std::string CompactXml(const pugi::xml_node& node) {
    std::string text;
    StringWriter writer(text);
    node.print(writer, "", kCompactOutput, pugi::encoding_utf8);
    return text;
}

// Each top-level node is printed on its own line. A declaration followed by a root gives two
// lines, and without keepDeclaration only the root's line is left; top-level comments and
// processing instructions are always kept.
std::string CompactDocumentText(const pugi::xml_document& document, bool keepDeclaration) {
    std::string text;
    for (const pugi::xml_node& node : document.children()) {
        const bool prolog = node.type() == pugi::node_declaration || node.type() == pugi::node_doctype;
        if (prolog && !keepDeclaration) continue;
        text += CompactXml(node);
        text += "\r\n";
    }
    return text;
}

// Quotes are left as they are, which is enough for element text.
std::string EscapeXmlText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string XmlElementText(std::string_view name, std::string_view value) {
    return XmlElementMarkup(name, EscapeXmlText(value));
}

std::string XmlElementMarkup(std::string_view name, std::string_view markup) {
    std::string text;
    // The two copies of the name, plus "<", ">", "</" and ">", which add 5 bytes.
    text.reserve(2 * name.size() + markup.size() + 5);
    text.append("<").append(name).append(">").append(markup).append("</").append(name).append(">");
    return text;
}

std::string WithCrLfLineEnds(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        result.append(text.substr(start, end - start));
        result += "\r\n";
        // A CR directly followed by LF is one line end, so end steps onto the LF. For example,
        // "a\r\nb\nc" becomes "a\r\nb\r\nc\r\n". A text that already ends in a line end gets no
        // extra empty line, because the loop stops at its size.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return result;
}

}  // namespace tw
