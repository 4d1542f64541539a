/*
 * Whole-file reading with a size cap and whole-file writing for table files, both built on
 * ReadFileText and WriteFileText. Each turns a failure into a message naming the path, and a read
 * refused for size also reports the file's actual size by asking stat again.
 */
#include "breaklog/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "lib/file_text.h"

namespace tw {
namespace {

// Rounds up to whole mebibytes. For example, 64 MiB plus one byte gives (67108865 + 1048575) /
// 1048576 = 65, so "65 MB".
std::string megabytes(std::uintmax_t bytes) {
    return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error, std::uintmax_t maxSize,
                                         bool* tooLarge) {
    int code = 0;
    std::optional<std::string> bytes = ReadFileText(path, maxSize, &code);
    // TooLarge is set only when there are no bytes and the code is EFBIG; other failures leave it
    // false.
    if (tooLarge != nullptr) *tooLarge = !bytes && code == EFBIG;
    if (bytes) return bytes;
    struct stat info {};
    // If stat fails after EFBIG, the size is unknown and the generic open message with
    // strerror(EFBIG) is used instead.
    if (code == EFBIG && ::stat(path.c_str(), &info) == 0) {
        error = path + ": it holds " + megabytes(static_cast<std::uintmax_t>(info.st_size)) +
                ", more than a table file may (" + megabytes(maxSize) + ")";
    } else {
        error = "Cannot open file \"" + path + "\". " + std::strerror(code);
    }
    // Bytes is the empty optional here.
    return bytes;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& parts,
                         std::string& error) {
    // An existing file keeps its permissions; a new one is private to the user.
    struct stat existing {};
    // The 07777 mask keeps the permission bits plus setuid, setgid and sticky from the existing
    // file; a missing file gets 0600.
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
    std::string reason;
    if (WriteFileText(path, parts, mode, &reason)) return true;
    error = "Cannot write file \"" + path + "\". " + reason;
    return false;
}

}  // namespace tw
