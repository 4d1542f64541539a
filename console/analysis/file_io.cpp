/*
 * Reads a whole file into memory and replaces a file atomically through platform::replaceFile.
 * Failures become messages naming the path with either the errno text or the reason replaceFile
 * gives.
 */
#include "console/analysis/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/atomic_file.h"

namespace tw {
namespace {

// Must be called right after the failing call, before anything else can change errno.
std::string reason() {
    return std::strerror(errno);
}

}  // namespace

// Reads in 64 KiB chunks until end of file, retrying reads interrupted by EINTR. The fstat size
// only reserves memory, so a file that grows while being read is still read whole. Directories are
// refused.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // Makes the message read as a directory error, since open and fstat both succeeded.
        if (fd >= 0 && S_ISDIR(info.st_mode)) errno = EISDIR;
        error = "Cannot open file \"" + path + "\". " + reason();
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = "Cannot read file \"" + path + "\". " + reason();
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& parts,
                         std::string& error) {
    // An existing file keeps its permissions; a new one is private to the user.
    struct stat existing {};
    // Masking with 07777 keeps the permission bits and drops the file type bits.
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
    std::string reason;
    // The descriptor handed back on success is closed here.
    const int fd = platform::replaceFile(path, parts, mode, &reason);
    if (fd < 0) {
        error = "Cannot write file \"" + path + "\". " + reason;
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace tw
