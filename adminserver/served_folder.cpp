#include "adminserver/served_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tw {
namespace {

// The real path of Path, or nothing with errno set.
std::optional<std::string> realPathOf(const std::string& path) {
    std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

// Where an open descriptor really points, as the kernel knows it.
std::optional<std::string> pathOfDescriptor(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char buffer[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof buffer)) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(length));
}

// The outcome for a failed call, by its errno.
OpenedFile failure(int error) {
    OpenedFile file;
    file.error = error;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            file.status = FileStatus::missing;
            break;
        case EACCES:
        case EPERM:
            file.status = FileStatus::unreadable;
            break;
        default:
            file.status = FileStatus::failed;
    }
    return file;
}

OpenedFile withStatus(FileStatus status) {
    OpenedFile file;
    file.status = status;
    return file;
}

}  // namespace

std::optional<ServedFolder> ServedFolder::open(const std::string& folder, std::string& error) {
    platform::UniqueFd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) {
        error = "The folder " + folder + " cannot be opened: " + std::strerror(errno);
        return std::nullopt;
    }
    // Every file served is checked against this, through /proc.
    const auto realRoot = pathOfDescriptor(root.get());
    if (!realRoot) {
        error = "The real path of the folder " + folder + " cannot be read from /proc/self/fd";
        return std::nullopt;
    }
    return ServedFolder(std::move(root), *realRoot == "/" ? std::string() : *realRoot);
}

bool ServedFolder::isInside(const std::string& realPath) const {
    return realPath.size() > realRoot_.size() + 1 && realPath.compare(0, realRoot_.size(), realRoot_) == 0 &&
           realPath[realRoot_.size()] == '/';
}

OpenedFile ServedFolder::openFile(const std::string& relativePath) const {
    // Refusing before opening keeps us from even opening what lies outside (a
    // device, a pipe); the check after opening closes the gap a link swapped in
    // between would leave.
    const auto resolved = realPathOf(realRoot_ + "/" + relativePath);
    if (!resolved) return failure(errno);
    if (!isInside(*resolved)) return withStatus(FileStatus::outsideFolder);
    // Non-blocking, so that a pipe put in the folder cannot hold the request.
    platform::UniqueFd fd(
        openat(root_.get(), relativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return failure(errno);
    const auto opened = pathOfDescriptor(fd.get());
    if (!opened) return failure(errno);
    if (!isInside(*opened)) return withStatus(FileStatus::outsideFolder);
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) return failure(errno);
    if (!S_ISREG(info.st_mode)) return withStatus(FileStatus::missing);

    OpenedFile file = withStatus(FileStatus::opened);
    file.fd = std::move(fd);
    file.size = info.st_size;
    return file;
}

}  // namespace tw
