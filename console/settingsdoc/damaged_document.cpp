/*
 * Checks whether a settings text parses, and when it does not, moves the stored document aside and
 * writes the default document in its place. The move must come first, since the default is written
 * only where no entry of that name exists.
 */
#include "console/settingsdoc/damaged_document.h"

#include <pugixml.hpp>

#include "console/settingsdoc/default_document.h"
#include "lib/break_settings_elements.h"
#include "lib/files.h"
#include "lib/xml_text.h"

namespace tw {

std::string SettingsDocumentFault(std::string_view text, const std::string& path) {
    pugi::xml_document document;
    std::string fault;
    // The parsed document is thrown away; only the fault message is kept, and it is empty when the
    // text parses.
    return ParseXmlText(document, text, path, &fault) ? std::string() : fault;
}

std::string SetAsideDocumentName() {
    return DamagedName(kBreakSettingsFileName, "<date>-<time>");
}

std::optional<std::string> SetSettingsDocumentAside(const std::string& dataPath, TDateTime when,
                                                    std::string* error) {
    std::optional<std::string> keptAs = MoveAsideDamaged(SettingsDocumentPath(dataPath), when, error);
    // When the document cannot be moved aside, nothing else is tried and Error is left as the move
    // set it.
    if (!keptAs) return std::nullopt;
    // Another writer's new document, made meanwhile, is left as it is.
    std::string reason;
    // Only Failed stops here; any other result of the create still returns the kept name. The
    // message names where the damaged file went, so it can still be found.
    if (WriteDefaultSettingsDocument(dataPath, &reason) == platform::CreateFileResult::Failed) {
        if (error != nullptr) *error = "The settings file was kept as " + *keptAs + ", but " + reason;
        return std::nullopt;
    }
    return keptAs;
}

}  // namespace tw
