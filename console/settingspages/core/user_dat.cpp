/*
 * Reads and writes user.dat as an INI file. Reading loads the whole file through IniFile, then
 * takes each [Main] key from kDetailKeys and the two RozeZor indexes, with the caller's defaults
 * for anything the file lacks. Writing does not go through IniFile. It edits the raw text one key
 * at a time with WithIniValue, so other sections and keys stay in the file, and then hands the
 * result to ReplaceTextFile. Because both directions walk the same table, they handle the same
 * five detail keys in the same order.
 */
#include "console/settingspages/core/user_dat.h"

#include <cerrno>
#include <cstring>

#include "console/settingsdoc/bound_values.h"
#include "console/settingsdoc/text_file.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/ini_file.h"
#include "lib/strings.h"

namespace tw {
namespace {

constexpr const char* kMain = "Main";
constexpr const char* kRozeZor = "RozeZor";
constexpr const char* kYouAre = "UR";
constexpr const char* kPrefer = "UP";

// Pairs an INI key with the UserDetails member it fills or stores, using a pointer to member.
struct DetailKey {
    const char* key;
    std::string UserDetails::*field;
};

constexpr DetailKey kDetailKeys[] = {{"Name", &UserDetails::name},
                                     {"Email", &UserDetails::email},
                                     {"Dept", &UserDetails::department},
                                     {"Phone", &UserDetails::phone},
                                     {"Organisation", &UserDetails::organisation}};

// The key's text goes through DecimalInteger, which reads an absent key as the empty string. When
// that gives no value, fallback is returned. For example, an absent UR key gives defaults.youAre.
int readIndex(const IniFile& file, const char* key, int fallback) {
    const std::optional<int> value = DecimalInteger(file.ReadString(kRozeZor, key, ""));
    return value.value_or(fallback);
}

}  // namespace

std::string UserDatPath(const std::string& settingsFileName) {
    return AddTrailingBackslash(SplitAtLast(settingsFileName, 1, "/")) + "user.dat";
}

UserRecord ReadUserDat(const std::string& path, const UserRecord& defaults) {
    IniFile file;
    // The load result is not checked. Any key the loaded file lacks falls back to the defaults
    // below.
    file.LoadFromFile(path);
    // Copying defaults first means that a field of UserRecord not read below keeps its default.
    UserRecord record = defaults;
    for (const DetailKey& item : kDetailKeys)
        record.details.*item.field = file.ReadString(kMain, item.key, defaults.details.*item.field);
    record.youAre = readIndex(file, kYouAre, defaults.youAre);
    record.prefer = readIndex(file, kPrefer, defaults.prefer);
    return record;
}

bool WriteUserDat(const std::string& path, const UserRecord& record, std::string* error) {
    int readError = 0;
    std::optional<std::string> text = ReadFileText(path, IniFile::kMaxFileSize, &readError);
    // A missing file (ENOENT) counts as empty text, so the first save creates user.dat. Any other
    // read failure stops before anything is written.
    if (!text && readError != ENOENT) {
        if (error != nullptr) *error = "Cannot read " + path + ": " + std::strerror(readError);
        return false;
    }
    std::string updated = text.value_or(std::string());
    for (const DetailKey& item : kDetailKeys)
        updated = WithIniValue(updated, kMain, item.key, record.details.*item.field);
    updated = WithIniValue(updated, kRozeZor, kYouAre, std::to_string(record.youAre));
    updated = WithIniValue(updated, kRozeZor, kPrefer, std::to_string(record.prefer));
    return ReplaceTextFile(path, updated, error);
}

}  // namespace tw
