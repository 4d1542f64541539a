#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "lib/client_settings.h"

// Storing the break-reminder settings document after a page's save: 10207.xml in
// the data folder, in a managed installation an upload record for the collector in
// the CheckPoint folder, then the notice that the settings changed.
namespace tw {

// Tells the other programs that the settings document changed; the agent reloads it.
using SettingsChangedNotice = std::function<void()>;

// Posts the registered message "ChangedSettingsID" (wParam 0, lParam 0) to every
// top-level window; a failure goes to the debug output only.
void AnnounceSettingsChanged();

// Writes Text to Path as the settings document: its lines each ended by CR LF,
// replacing the file whole. False, with a message naming the file, when Text does
// not parse or the file cannot be written; the file is then as it was.
bool WriteSettingsDocument(const std::string& path, std::string_view text, std::string* error = nullptr);

struct UploadRecordFields {
    std::string user;          // LoginName of the user key, else the user's logon name
    std::string computerName;  // the host name
    std::string sampleTime;    // yyyymmdd_hhnnss, local time
    std::string userId;        // UserID of the user key without braces
};

// The fields of a record made now, with the user key's values read through Settings.
UploadRecordFields CurrentUploadRecordFields(const TCustomQRSettings& settings);

// The upload record of a saved document: the declaration, BreakReminder in the
// record's namespace with the fields, an empty MissedBreak, the document with its
// root Root named Settings (a declaration of the document left out), every line
// ended by CR LF. Values are escaped. Nothing, with the reason in Error, when the
// document does not parse.
std::optional<std::string> UploadRecordText(const UploadRecordFields& fields, std::string_view savedDocument,
                                            std::string* error = nullptr);

// Stores Text, the complete settings document: 10207.xml in the data folder; when
// the installation is managed also a new upload record 10207-<GUID>.xml in the
// CheckPoint folder; then Notice. False, with the reason in Error, when the
// document does not parse (nothing is written) or a file cannot be written (the
// settings file stays as it was when it is the one that failed); Notice is then
// not given.
bool SaveBreakReminderSettings(std::string_view text, std::string* error = nullptr,
                               const SettingsChangedNotice& notice = AnnounceSettingsChanged);
// The same with a store that has been loaded already: its DataPath, CheckPointPath
// and PersonalEdition decide.
bool SaveBreakReminderSettings(const TCustomQRSettings& settings, std::string_view text, std::string* error,
                               const SettingsChangedNotice& notice = AnnounceSettingsChanged);

}  // namespace tw
