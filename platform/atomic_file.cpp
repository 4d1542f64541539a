#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tw::platform {
namespace {

// The temporary file is hidden beside the target: .name.XXXXXX
std::string temporaryPattern(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + ".XXXXXX";
}

// The rename is durable only once the folder's entry is on disk too.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        text.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

int replaceFile(const std::string& path, std::string_view text, mode_t mode, std::string* error) {
    return replaceFile(path, std::span<const std::string_view>(&text, 1), mode, error);
}

int replaceFile(const std::string& path, std::span<const std::string_view> parts, mode_t mode,
                std::string* error) {
    std::string temporary = temporaryPattern(path);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) *error = std::string("no temporary file: ") + std::strerror(errno);
        return -1;
    }
    bool written = fchmod(fd, mode) == 0;
    for (std::string_view part : parts)
        written = written && writeAll(fd, part);
    if (!written || fsync(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        if (error != nullptr) *error = std::string("writing failed: ") + std::strerror(errno);
        unlink(temporary.c_str());
        close(fd);
        return -1;
    }
    syncFolderOf(path);
    return fd;
}

CreateFileResult createFileOnce(const std::string& path, std::string_view text, mode_t mode,
                                std::string* error) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) return CreateFileResult::AlreadyThere;
    std::string temporary = temporaryPattern(path);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) *error = std::string("no temporary file: ") + std::strerror(errno);
        return CreateFileResult::Failed;
    }
    // link() refuses to replace an entry, so a file made by someone else meanwhile stays.
    CreateFileResult result = CreateFileResult::Created;
    if (fchmod(fd, mode) != 0 || !writeAll(fd, text) || fsync(fd) != 0) {
        if (error != nullptr) *error = std::string("writing failed: ") + std::strerror(errno);
        result = CreateFileResult::Failed;
    } else if (link(temporary.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) {
            result = CreateFileResult::AlreadyThere;
        } else {
            if (error != nullptr) *error = std::string("writing failed: ") + std::strerror(errno);
            result = CreateFileResult::Failed;
        }
    }
    unlink(temporary.c_str());
    close(fd);
    if (result == CreateFileResult::Created) syncFolderOf(path);
    return result;
}

}  // namespace tw::platform
