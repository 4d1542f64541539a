#include "lib/break_settings_table.h"

#include "lib/xml_text.h"

namespace tw {
namespace {

std::string elementsText(std::span<const ElementSpec> elements) {
    std::string text;
    for (const ElementSpec& spec : elements) {
        // The defaults hold no markup characters, so they go in as they are.
        text += XmlElementMarkup(spec.name, spec.kind == ElementKind::Group
                                                ? elementsText(GroupMembers(spec.name))
                                                : std::string(spec.defaultValue));
    }
    return text;
}

}  // namespace

const std::string& BreakSettingsDefaultText() {
    static const std::string text = XmlElementMarkup(element::Root, elementsText(kBreakSettingsElements));
    return text;
}

}  // namespace tw
