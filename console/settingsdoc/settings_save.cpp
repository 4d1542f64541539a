/*
 * Stores a page's settings document. The text is parsed first and only then replaces the whole
 * file in the data folder, with CR LF line ends. A managed installation, where PersonalEdition is
 * false, also gets an upload record in the CheckPoint folder built from the same text. The notice
 * runs only after every write succeeds.
 */
#include "console/settingsdoc/settings_save.h"

#include <pugixml.hpp>

#include "console/settingsdoc/default_document.h"
#include "console/settingsdoc/text_file.h"
#include "lib/break_monitor_protocol.h"
#include "lib/break_settings_elements.h"
#include "lib/dates.h"
#include "lib/files.h"
#include "lib/strings.h"
#include "lib/system.h"
#include "lib/xml_text.h"
#include "platform/debug_sink.h"
#include "platform/message_bus.h"

namespace tw {
void AnnounceSettingsChanged() {
    // The save has succeeded by now; a notice that cannot go out is only traced.
    const uint32_t message = platform::RegisterWindowMessage(kMsgSettingsChangedName);
    // A zero message id means registration failed, so nothing is posted. Either failure is traced,
    // not returned, because the file is already saved.
    if (message == 0 || !platform::PostMessage(platform::HWND_BROADCAST, message, 0, 0))
        platform::debugOut("Settings saved, but the change could not be announced: " +
                           platform::lastBusError());
}

bool WriteSettingsDocument(const std::string& path, std::string_view text, std::string* error) {
    pugi::xml_document document;
    std::string reason;
    // The parse is only a check: a text that does not parse is refused before the file is touched.
    if (!ParseXmlText(document, text, "the settings document", &reason)) {
        if (error != nullptr) *error = "Cannot save " + path + ": " + reason;
        return false;
    }
    return ReplaceTextFile(path, WithCrLfLineEnds(text), error);
}

UploadRecordFields CurrentUploadRecordFields(const TCustomQRSettings& settings) {
    UploadRecordFields fields;
    // LoginName falls back to the local user name. The braces are stripped from UserID, so {1234}
    // becomes 1234.
    fields.user = VarToStr(settings.ReadValue("LoginName", GetLocalUserName()));
    fields.computerName = GetLocalComputerName();
    fields.sampleTime = FormatDateStamp(Now());
    fields.userId = StripChars("{}", VarToStr(settings.ReadValue("UserID", "")));
    return fields;
}

std::optional<std::string> UploadRecordText(const UploadRecordFields& fields, std::string_view savedDocument,
                                            std::string* error) {
    pugi::xml_document document;
    if (!ParseXmlText(document, savedDocument, "the settings document", error)) return std::nullopt;
    pugi::xml_node root = document.document_element();
    // Only a root named Root is renamed; a document with any other root goes into the record as it
    // is.
    if (std::string_view(root.name()) == element::Root) root.set_name(std::string(upload::Settings).c_str());

    std::string record = "<?xml version=\"1.0\"?>";
    record +=
        "<" + std::string(upload::BreakReminder) + " xmlns=\"" + std::string(upload::kNamespace) + "\">";
    record += XmlElementText(upload::User, fields.user);
    record += XmlElementText(upload::ComputerName, fields.computerName);
    record += XmlElementText(upload::SampleTime, fields.sampleTime);
    record += XmlElementText(upload::Sensor, upload::kSensorValue);
    record += XmlElementText(upload::UserId, fields.userId);
    record += "<" + std::string(upload::MissedBreak) + "/>";
    // The document's own declaration is left out, so the record keeps the single declaration
    // written above.
    record += CompactDocumentText(document, false);
    record += "</" + std::string(upload::BreakReminder) + ">";
    return WithCrLfLineEnds(record);
}

bool SaveBreakReminderSettings(std::string_view text, std::string* error,
                               const SettingsChangedNotice& notice) {
    TQRClientSettings settings;
    settings.Load(false);
    return SaveBreakReminderSettings(settings, text, error, notice);
}

bool SaveBreakReminderSettings(const TCustomQRSettings& settings, std::string_view text, std::string* error,
                               const SettingsChangedNotice& notice) {
    const std::string settingsPath = SettingsDocumentPath(settings.DataPath);
    if (!WriteSettingsDocument(settingsPath, text, error)) return false;
    if (!settings.PersonalEdition) {
        const std::optional<std::string> record =
            UploadRecordText(CurrentUploadRecordFields(settings), WithCrLfLineEnds(text), error);
        const std::string recordPath =
            AddTrailingBackslash(settings.CheckPointPath) + MakeUniqueName(kBreakSettingsFilePrefix) + ".xml";
        // A failure here returns false after the settings file has already been replaced, and the
        // notice is not given.
        if (!record || !ReplaceTextFile(recordPath, *record, error)) return false;
    }
    if (notice) notice();
    return true;
}

}  // namespace tw
