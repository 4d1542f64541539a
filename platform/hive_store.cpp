/*
 * Gives process-wide access to hive values by root and key path. One Store, guarded by its mutex,
 * maps each root to a hive file path, an override taking precedence over the default. It keeps one
 * HiveFile per path, created on first use and kept for the life of the process. Reads run a lambda
 * on the file's current document; writes pass a changer to HiveFile::update, which answers
 * Changed, Unchanged or Refused. The error of the last write is kept per thread for lastHiveError.
 */
#include "platform/hive_store.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/debug_sink.h"
#include "platform/hive_file.h"
#include "platform/special_folders.h"

namespace tw::platform {
namespace {

using Change = HiveFile::Change;

// Per thread, so a caller reads the error of its own last write; each write clears it first.
thread_local std::string lastError;

struct Store {
    std::mutex mutex;
    std::map<HiveRoot, std::string> overrides;
    std::map<std::string, std::unique_ptr<HiveFile>> files;
};

Store& store() {
    static Store instance;
    return instance;
}

std::string defaultHiveFile(HiveRoot root) {
    if (root == HiveRoot::CurrentUser) {
        const std::string config = userConfigHome();
        // An empty path means this root has no hive; openHive then refuses the key.
        return config.empty() ? std::string() : config + "/HLVN/user.reg";
    }
    if (root == HiveRoot::LocalMachine) {
        // The installer's hive lies in the installation folder, also for the
        // programs started from its Addins subfolder.
        const std::string folder = installationFolder();
        return folder.empty() ? std::string() : folder + "/machine.reg";
    }
    return {};
}

std::string hiveFilePathLocked(Store& s, HiveRoot root) {
    const auto found = s.overrides.find(root);
    return found != s.overrides.end() ? found->second : defaultHiveFile(root);
}

bool canRead(HiveAccess access) {
    // Any access other than the one excluded permits the operation, so ReadWrite permits both.
    return access != HiveAccess::Write;
}
bool canWrite(HiveAccess access) {
    return access != HiveAccess::Read;
}

// The hive file behind an opened key, or null when the key does not open: a root
// without a hive, or the installer's machine hive opened for writing.
HiveFile* openHive(Store& s, const HiveKeyRef& key) {
    // The machine hive never opens for an access that includes writing, so even a read through a
    // ReadWrite key gets nothing.
    if (key.root == HiveRoot::LocalMachine && canWrite(key.access)) return nullptr;
    const std::string path = hiveFilePathLocked(s, key.root);
    if (path.empty()) return nullptr;
    // Keyed by path, so two roots overridden to the same file share one HiveFile and one copy.
    std::unique_ptr<HiveFile>& file = s.files[path];
    if (!file) file = std::make_unique<HiveFile>(path);
    return file.get();
}

// Runs a read on the key's current document; nothing when the key does not open.
template <typename Result, typename Read>
std::optional<Result> readKey(const HiveKeyRef& key, Read read) {
    if (!canRead(key.access)) return std::nullopt;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    HiveFile* file = openHive(s, key);
    const HiveDocument* document = file == nullptr ? nullptr : file->current();
    // A key that does not exist gives nothing; for a key that exists, read decides about the
    // value.
    if (document == nullptr || !document->keyExists(key.path)) return std::nullopt;
    // read runs under the store mutex, while the document pointer is still valid.
    return std::optional<Result>(read(*document));
}

bool updateKey(const HiveKeyRef& key, const HiveFile::Changer& change) {
    lastError.clear();
    if (!canWrite(key.access)) return false;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    HiveFile* file = openHive(s, key);
    if (file == nullptr) {
        // Only the machine hive gets a message; a root without a hive fails with lastError left
        // empty.
        if (key.root == HiveRoot::LocalMachine) {
            lastError = "The machine hive is read-only: it was not changed.";
            debugOut(lastError);
        }
        return false;
    }
    return file->update(change, &lastError);
}

}  // namespace

std::string lastHiveError() {
    return lastError;
}

std::string hiveFilePath(HiveRoot root) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return hiveFilePathLocked(s, root);
}

void overrideHiveFile(HiveRoot root, std::string path) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // An empty path removes the override, returning the root to its default file; the HiveFile for
    // the old path stays in files.
    if (path.empty()) {
        s.overrides.erase(root);
    } else {
        s.overrides[root] = std::move(path);
    }
}

std::optional<HiveValue> readHiveValue(const HiveKeyRef& key, std::string_view name) {
    return readKey<HiveValue>(key, [&](const HiveDocument& document) -> std::optional<HiveValue> {
        const HiveValue* value = document.findValue(key.path, name);
        if (value == nullptr) return std::nullopt;
        return *value;
    });
}

std::optional<std::vector<std::string>> hiveSubkeyNames(const HiveKeyRef& key) {
    return readKey<std::vector<std::string>>(
        key, [&](const HiveDocument& document) { return document.subkeyNames(key.path); });
}

std::optional<std::vector<std::string>> hiveValueNames(const HiveKeyRef& key) {
    return readKey<std::vector<std::string>>(
        key, [&](const HiveDocument& document) { return document.valueNames(key.path); });
}

bool writeHiveValue(const HiveKeyRef& key, std::string_view name, const HiveValue& value) {
    return updateKey(key, [&](HiveDocument& document) {
        const HiveValue* stored = document.findValue(key.path, name);
        // An equal value already stored leaves the file unwritten and still reports success.
        if (stored != nullptr && *stored == value) return Change::Unchanged;
        // setValue refuses an empty key path, so a value cannot be written at the root.
        return document.setValue(key.path, name, value) ? Change::Changed : Change::Refused;
    });
}

bool deleteHiveValue(const HiveKeyRef& key, std::string_view name) {
    return updateKey(key, [&](HiveDocument& document) {
        // A missing key or value is Refused, so deleting it returns false with no message.
        return document.deleteValue(key.path, name) ? Change::Changed : Change::Refused;
    });
}

bool deleteHiveKey(const HiveKeyRef& key, std::string_view subKey) {
    return updateKey(key, [&](HiveDocument& document) {
        // An empty subKey would name the key itself, so it is refused; the parent key must exist
        // too.
        if (splitKeyPath(subKey).empty() || !document.keyExists(key.path)) return Change::Refused;
        // With key.path "A" and subKey "B\C" this deletes "A\B\C" and everything below; an empty
        // key.path yields "\B\C", which splitKeyPath reads as "B\C".
        const std::string path = std::string(key.path) + '\\' + std::string(subKey);
        return document.deleteKey(path) ? Change::Changed : Change::Refused;
    });
}

}  // namespace tw::platform
