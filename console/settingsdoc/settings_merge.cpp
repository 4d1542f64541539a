/*
 * Merges the values gathered from a page's controls into the stored document. Both texts are
 * parsed, then each element of the gathered root and each of its direct children is found by name
 * in the stored tree, without regard to case, and takes the gathered text. Stored elements the
 * gathered text lacks keep their values, and the stored document is returned in compact form.
 */
#include "console/settingsdoc/settings_merge.h"

#include <pugixml.hpp>

#include "lib/xml_text.h"

namespace tw {
namespace {

// The first child of Parent named like Source, appended when there is none, with
// Source's own text.
pugi::xml_node mergeElement(pugi::xml_node parent, const pugi::xml_node& source) {
    // With a case-blind match, a gathered MPcyclelength updates a stored MPCycleLength, which
    // keeps its own spelling since only the text is set.
    pugi::xml_node target = FindChildElementCaseBlind(parent, source.name());
    if (!target) target = parent.append_child(source.name());
    SetElementText(target, ElementText(source));
    return target;
}

}  // namespace

std::string GatheredDocument(const std::vector<std::string>& fragments) {
    std::string text = "<" + std::string(element::Root) + ">\r\n";
    for (const std::string& fragment : fragments)
        text += fragment + "\r\n";
    return text + "</" + std::string(element::Root) + ">\r\n";
}

std::optional<std::string> MergeSettings(std::string_view gathered, std::string_view stored,
                                         std::string_view storedName, std::string* error) {
    pugi::xml_document gatheredDocument;
    pugi::xml_document storedDocument;
    if (!ParseXmlText(gatheredDocument, gathered, "the values of the page's controls", error) ||
        !ParseXmlText(storedDocument, stored, storedName, error)) {
        return std::nullopt;
    }
    const pugi::xml_node storedRoot = storedDocument.document_element();
    for (const pugi::xml_node& setting : gatheredDocument.document_element().children()) {
        // Text and comment nodes of the gathered root are skipped; only elements carry values.
        if (setting.type() != pugi::node_element) continue;
        const pugi::xml_node target = mergeElement(storedRoot, setting);
        for (const pugi::xml_node& member : setting.children()) {
            if (member.type() == pugi::node_element) mergeElement(target, member);
        }
    }
    return CompactDocumentText(storedDocument);
}

}  // namespace tw
