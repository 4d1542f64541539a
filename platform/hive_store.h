#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hive_value.h"

// The registry of the suite: one text file per hive (see hive_document.h for the
// format). The user hive is $XDG_CONFIG_HOME/HLVN/user.reg; the machine hive is
// machine.reg in the program folder, written by the installer and only read here.
// The other roots have no hive: their keys never open.
//
// Every call opens its key, does one thing and is done; nothing stays open for the
// caller. Reads come from a parsed copy that is read again only when the file
// changed. A change takes an exclusive lock on a sibling lock file, reads the
// newest file, changes it and replaces it atomically (temporary file, fsync,
// rename), so programs writing the same hive at once lose no update. A hive file
// that does not parse is never overwritten: its keys read as missing, changes fail,
// and the reason goes to the debug output.
namespace tw::platform {

// In the registry's order of its roots.
enum class HiveRoot {
    ClassesRoot,
    CurrentConfig,
    CurrentUser,
    DynData,
    LocalMachine,
    PerformanceData,
    Users
};

// What a key is opened for: reading (values, names), writing (setting and deleting)
// or both. The machine hive opens for reading only.
enum class HiveAccess { Read, Write, ReadWrite };

struct HiveKeyRef {
    HiveRoot root = HiveRoot::CurrentUser;
    std::string_view path;  // below the root; outer and doubled backslashes do not matter
    HiveAccess access = HiveAccess::ReadWrite;
};

// The file of the root's hive; empty for a root without one (or a user hive whose
// configuration folder cannot be named).
std::string hiveFilePath(HiveRoot root);

// Points a root at another file (tests and tools); an empty path restores the default.
void overrideHiveFile(HiveRoot root, std::string path);

// Nothing when the key does not open or holds no such value ("" is the default value).
std::optional<HiveValue> readHiveValue(const HiveKeyRef& key, std::string_view name);
// The names of the key's subkeys or values; nothing when the key does not open.
std::optional<std::vector<std::string>> hiveSubkeyNames(const HiveKeyRef& key);
std::optional<std::vector<std::string>> hiveValueNames(const HiveKeyRef& key);

// Creates the key and its parents when missing.
bool writeHiveValue(const HiveKeyRef& key, std::string_view name, const HiveValue& value);
// The key must exist and hold the value.
bool deleteHiveValue(const HiveKeyRef& key, std::string_view name);
// Deletes SubKey (a path below the key) with everything below it; both must exist.
bool deleteHiveKey(const HiveKeyRef& key, std::string_view subKey);

// Why the last change made on this thread failed, in a sentence that names the
// hive's file and, for a file that does not parse, the line that does not; empty
// after a success or when the key or value to change did not exist.
std::string lastHiveError();

}  // namespace tw::platform
