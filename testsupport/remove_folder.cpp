/*
 * Removes a folder tree, retrying up to 100 times while it still exists and ignoring errors.
 */
#include "testsupport/remove_folder.h"

#include <filesystem>
#include <system_error>

namespace tw::testing {

void RemoveFolder(const std::string& path) {
    std::error_code error;
    for (int attempt = 0; attempt < 100 && std::filesystem::exists(path, error); ++attempt)
        std::filesystem::remove_all(path, error);
}

}  // namespace tw::testing
