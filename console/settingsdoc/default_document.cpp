#include "console/settingsdoc/default_document.h"

#include "console/settingsdoc/settings_layout.h"
#include "console/settingsdoc/text_file.h"
#include "lib/files.h"
#include "lib/xml_text.h"

namespace tw {
namespace {

std::string elementsText(std::span<const SettingSpec> layout) {
    std::string text;
    for (const SettingSpec& spec : layout) {
        // The defaults hold no markup characters, so they go in as they are.
        text += XmlElementMarkup(spec.name, spec.kind == SettingKind::Group
                                                ? elementsText(GroupMembersLayout(spec.name))
                                                : std::string(spec.defaultValue));
    }
    return text;
}

}  // namespace

const std::string& DefaultSettingsText() {
    static const std::string text = XmlElementMarkup(element::Root, elementsText(kBreakSettingsLayout));
    return text;
}

std::string SettingsDocumentPath(const std::string& dataPath) {
    return AddTrailingBackslash(dataPath) + std::string(kBreakSettingsFileName);
}

platform::CreateFileResult WriteDefaultSettingsDocument(const std::string& dataPath, std::string* error) {
    return CreateTextFile(SettingsDocumentPath(dataPath), DefaultSettingsText() + "\r\n", error);
}

}  // namespace tw
