#pragma once

#include <optional>
#include <string>

#include "console/settingsdoc/settings_binding.h"
#include "console/settingsdoc/settings_save.h"
#include "console/settingspages/core/user_dat.h"

// One run of the set-up wizard over the console's copy of the settings document:
// what the wizard reads before it shows, what Finish stores, and the save after it.
namespace tw {

class RozeZorSession {
  public:
    // Opens SettingsText (the default document when it is empty) for the wizard.
    // The settings file is SettingsFileName, or DataPath's 10207.xml when no name is
    // known; user.dat lies beside it. Nothing, with the reason naming the file, when
    // the text is not a settings document.
    static std::optional<RozeZorSession> Open(std::string settingsText, std::string settingsFileName,
                                              const std::string& dataPath, std::string* error);

    const std::string& SettingsFileName() const { return settingsFile_; }
    const std::string& UserDatFileName() const { return userDat_; }

    // What user.dat holds, Defaults where it lacks a value.
    UserRecord LoadUserRecord(const UserRecord& defaults) const { return ReadUserDat(userDat_, defaults); }

    // Finish: stores the record in user.dat, then, when both questions are answered,
    // writes the answers into the document as its permissions allow. False, with a
    // message naming user.dat, when that cannot be written; the document is then
    // unchanged.
    bool Finish(const UserRecord& record, std::string* error);
    bool Finished() const { return finished_; }

    // The document's Root as the wizard left it once finished, else the text given.
    std::string Result() const;

    // After Finish: writes the whole document to the settings file, then gives
    // Notice. False, with a message naming the file, when it cannot be written: the
    // file is as it was and no notice goes out.
    bool Save(std::string* error, const SettingsChangedNotice& notice = AnnounceSettingsChanged);

    TXMLSettings Settings() { return document_.Settings(); }

  private:
    RozeZorSession() = default;

    std::string givenText_;
    std::string settingsFile_;
    std::string userDat_;
    SettingsBindingDocument document_;
    bool finished_ = false;
};

}  // namespace tw
