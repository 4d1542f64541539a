#include "popups/stretchpad/core/made_folders.h"

#include <filesystem>

namespace tw {

namespace fs = std::filesystem;

MadeFolders::MadeFolders(const std::string& folder) {
    std::error_code error;
    for (fs::path missing = fs::path(folder).lexically_normal();
         !missing.empty() && !fs::exists(missing, error); missing = missing.parent_path()) {
        if (missing.has_filename()) created_.push_back(missing.string());
        if (missing == missing.parent_path()) break;
    }
    fs::create_directories(folder, error);
}

void MadeFolders::removeEmpty() const {
    for (const std::string& folder : created_) {
        std::error_code error;
        // remove takes only an empty folder: one that holds something stays, and so
        // do its parents.
        if (!fs::remove(folder, error)) return;
    }
}

}  // namespace tw
