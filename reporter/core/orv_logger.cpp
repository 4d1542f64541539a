/*
 * Works out the logger's file path and debug level from the file name given and the current user's
 * registry key, creating the log folder when it is missing.
 */
#include "reporter/core/orv_logger.h"

#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/registry.h"
#include "lib/suite_folders.h"

namespace tw {

void TOrvLogger::SetupLogFile(bool isServer, const std::string& fileName) {
    TVettRegEdit registry;
    registry.RootKey = hkCurrentUser;
    registry.Access = kRead;
    registry.SetKey(TQRClientSettings().RegistryKey);

    const size_t slash = fileName.rfind('/');
    // "/var/log/app.log" gives the folder "/var/log/" and the name "app.log"; a bare "app.log"
    // leaves the folder empty, so the settings choose it.
    std::string folder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    if (folder.empty()) {
        folder = isServer ? VarToStr(registry.ReadValue("ServerLogPath", GetAppPath() + "Logs"))
                          : SuiteFolder(kDataFolderWord);
    }
    // The program folder is the last resort when the setting or the data folder yields empty text.
    if (folder.empty()) folder = GetAppPath();
    if (!DirExists(folder)) ForceDirs(folder);

    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const auto level = VarToInt(registry.ReadValue("DebugLev", static_cast<int32_t>(dlStandard)));
    SystemDebugLevel =
        level && *level >= dlUnknown && *level <= dlFull ? static_cast<TDebugLevel>(*level) : dlStandard;
    LogFileName = AddTrailingBackslash(folder) + (name.empty() ? GetDefaultLogFileName() : name);
}

}  // namespace tw
