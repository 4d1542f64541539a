/*
 * Runs one wizard session. Open resolves the settings and user.dat paths and loads the given text,
 * or the default document, into a binding document. Finish must succeed before the answers change
 * anything: it writes user.dat first, then applies the answers to the in-memory document. Result
 * returns either that document or the text first given. Save writes the document to the settings
 * file and sends the notice.
 */
#include "console/settingspages/core/rozezor_session.h"

#include "console/settingsdoc/default_document.h"
#include "lib/files.h"

namespace tw {

std::optional<RozeZorSession> RozeZorSession::Open(std::string settingsText, std::string settingsFileName,
                                                   const std::string& dataPath, std::string* error) {
    RozeZorSession session;
    session.settingsFile_ = settingsFileName.empty() ? SettingsDocumentPath(AddTrailingBackslash(dataPath))
                                                     : std::move(settingsFileName);
    session.userDat_ = UserDatPath(session.settingsFile_);
    session.givenText_ = std::move(settingsText);
    // givenText_ stays empty when the default is loaded, so Result before Finish gives that empty
    // text back.
    const std::string& text = session.givenText_.empty() ? DefaultSettingsText() : session.givenText_;
    std::string reason;
    if (!session.document_.Load(text, &reason)) {
        if (error != nullptr) *error = session.settingsFile_ + ": " + reason;
        return std::nullopt;
    }
    return session;
}

bool RozeZorSession::Finish(const UserRecord& record, std::string* error) {
    if (!WriteUserDat(userDat_, record, error)) return false;
    // Both answers are needed here, although ApplyRozeZorAnswers would write one alone: youAre -1
    // with prefer 2 leaves the document as it was.
    if (record.youAre >= 0 && record.prefer >= 0) {
        // Writes go through this view into document_, which Result and Save then read.
        TXMLSettings settings = document_.Settings();
        ApplyRozeZorAnswers(settings, record.youAre, record.prefer);
    }
    // finished_ is set only after user.dat has been written, so a failed Finish leaves Result as
    // the given text.
    finished_ = true;
    return true;
}

std::string RozeZorSession::Result() const {
    return finished_ ? document_.RootXml() : givenText_;
}

bool RozeZorSession::Save(std::string* error, const SettingsChangedNotice& notice) {
    if (!WriteSettingsDocument(settingsFile_, document_.Text(), error)) return false;
    if (notice) notice();
    return true;
}

}  // namespace tw
