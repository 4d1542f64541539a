#include "print/report/core/export_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "lib/action_errors.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "platform/saved_file_mode.h"
#include "print/engine/print_misc.h"

namespace tw {

void CommitExportFile(const std::string& fileName, std::string_view text) {
    std::string error;
    if (!WriteFileText(fileName, text, platform::savedFileMode(fileName), &error))
        throw EActionFailed("Cannot write the file " + fileName + " (" + error + ").");
}

namespace {

// A new empty file in the temporary folder, its name; throws when there is none.
std::string makeTempFile(std::string_view prefix, std::string_view extension) {
    std::string name = MakeTempFileName(prefix, extension);
    if (name.empty()) {
        const int reason = errno;
        throw EActionFailed("Cannot make a file in the temporary folder " + GetTempFolder() + " (" +
                            std::strerror(reason) + ").");
    }
    return name;
}

}  // namespace

std::string MakeTempExportName(std::string_view extension) {
    const std::string name = makeTempFile("rpttmp", extension);
    // Only the name is wanted: the export arrives there by a rename, whole, and an
    // abandoned run leaves nothing behind.
    unlink(name.c_str());
    return name;
}

PrivateTempFile::PrivateTempFile(std::string_view prefix, std::string_view extension)
    : name_(makeTempFile(prefix, extension)) {}

PrivateTempFile::~PrivateTempFile() {
    unlink(name_.c_str());
}

void CheckExportFolder(const std::string& fileName) {
    std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw EActionFailed("Cannot write the file " + fileName + ": the folder " + folder.string() +
                            " does not exist.");
    }
}

}  // namespace tw
