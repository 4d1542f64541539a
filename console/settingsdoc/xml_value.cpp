#include "console/settingsdoc/xml_value.h"

#include <pugixml.hpp>
#include <vector>

#include "lib/strings.h"
#include "lib/xml_text.h"

namespace tw {
namespace {

// The text without a byte-order mark and a leading XML declaration, which may
// only stand at the very start and so cannot go inside the wrapping element.
std::string_view withoutProlog(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && text.substr(start).starts_with("<?xml")) {
        const size_t end = text.find("?>", start);
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return text;
}

bool parseWrapped(pugi::xml_document& document, std::string_view xmlText) {
    return ParseXmlText(document, XmlElementMarkup("root", withoutProlog(xmlText)), "settings", nullptr);
}

// Parses a whole document as it is and anything else inside a <root> element;
// false when the text does not parse.
bool parseSettings(pugi::xml_document& document, std::string_view xmlText) {
    if (FindPos("<root>", xmlText) > 0) return ParseXmlText(document, xmlText, "settings", nullptr);
    return parseWrapped(document, xmlText);
}

// Level by level below Top, each level in document order.
pugi::xml_node findShallowest(const pugi::xml_node& top, std::string_view name) {
    std::vector<pugi::xml_node> level{top};
    while (!level.empty()) {
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node& parent : level) {
            for (const pugi::xml_node& child : parent.children()) {
                if (child.type() != pugi::node_element) continue;
                if (SameText(child.name(), name)) return child;
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return {};
}

std::string valueOf(const pugi::xml_node& element) {
    if (!element) return {};
    return HasChildElements(element) ? CompactXml(element) : ElementText(element);
}

}  // namespace

std::string ExtractXMLValue(std::string_view componentName, std::string_view fieldName,
                            std::string_view xmlText) {
    pugi::xml_document document;
    if (xmlText.empty() || !parseSettings(document, xmlText)) return {};
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node found = findShallowest(root, fieldName);
    return valueOf(found ? found : findShallowest(root, componentName));
}

std::string ExtractMemberValue(std::string_view groupXml, std::string_view member) {
    pugi::xml_document document;
    if (groupXml.empty() || !parseWrapped(document, groupXml)) return {};
    const pugi::xml_node group = document.document_element().find_child(
        [](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    return group ? valueOf(findShallowest(group, member)) : std::string();
}

}  // namespace tw
