#pragma once

#include <optional>
#include <string>

#include "console/settingspages/core/rozezor_answers.h"

// user.dat, the set-up wizard's record of the user in the data folder: an INI
// file with the details in [Main] (Name, Email, Dept, Phone, Organisation) and the
// indexes of the two answers in [RozeZor] (UR, UP).
namespace tw {

// user.dat beside the settings file.
std::string UserDatPath(const std::string& settingsFileName);

struct UserRecord {
    UserDetails details;
    int youAre = -1;
    int prefer = -1;
};

// The record as stored; where user.dat, a key, or a whole-number answer is
// missing, Defaults gives the value.
UserRecord ReadUserDat(const std::string& path, const UserRecord& defaults);

// Stores all seven keys, empty ones included, keeping whatever else the file
// holds. False, with a message naming the file, when it cannot be read or written;
// the file is then as it was.
bool WriteUserDat(const std::string& path, const UserRecord& record, std::string* error);

}  // namespace tw
