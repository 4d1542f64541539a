/*
 * Builds the suite's per-user folder path below local application data, with an optional subfolder
 * word.
 */
#include "lib/suite_folders.h"

#include "lib/files.h"

namespace tw {

std::string SuiteFolder(std::string_view word) {
    const std::string local = GetLocalAppDataPath();
    if (local.empty()) return {};
    std::string folder = local + "HLVN/";
    if (!word.empty()) folder += std::string(word) + "/";
    return folder;
}

}  // namespace tw
