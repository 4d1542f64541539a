/*
 * Supplies the default settings text, the document's path in the data folder, and the create-only
 * write of that default with a closing CR LF.
 */
#include "console/settingsdoc/default_document.h"

#include "console/settingsdoc/text_file.h"
#include "lib/break_settings_table.h"
#include "lib/files.h"

namespace tw {

const std::string& DefaultSettingsText() {
    return BreakSettingsDefaultText();
}

std::string SettingsDocumentPath(const std::string& dataPath) {
    return AddTrailingBackslash(dataPath) + std::string(kBreakSettingsFileName);
}

platform::CreateFileResult WriteDefaultSettingsDocument(const std::string& dataPath, std::string* error) {
    return CreateTextFile(SettingsDocumentPath(dataPath), DefaultSettingsText() + "\r\n", error);
}

}  // namespace tw
