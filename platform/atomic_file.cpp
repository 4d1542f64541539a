#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/folder_entries.h"
#include "platform/unique_fd.h"

namespace tw::platform {
namespace {

// A temporary file no writer holds is left alone for this long after its last
// change: its writer may have made it a moment ago and not yet locked it.
constexpr std::chrono::seconds kStaleTemporaryAge{2};

struct SplitPath {
    std::string folder;  // with its trailing '/', or empty for the current folder
    std::string name;
};

SplitPath splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The temporary file is hidden beside the target: .name.tw-XXXXXX. The mark keeps
// a person's own ".name.backup" from ever being taken for one of ours.
constexpr const char* kTemporaryMark = ".tw-";

std::string temporaryPattern(const std::string& path) {
    const SplitPath parts = splitPath(path);
    return parts.folder + "." + parts.name + kTemporaryMark + "XXXXXX";
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + kTemporaryMark;
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Removes the temporary files of Path that writers killed halfway left behind. A
// writer holds a lock on its temporary file until it is renamed or removed, so one
// that can be locked, and is not brand new, belongs to nobody.
void removeStaleTemporaries(const std::string& path) {
    const SplitPath parts = splitPath(path);
    const UniqueFd folder(
        open(parts.folder.empty() ? "." : parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return;
    const auto now = std::chrono::system_clock::now();
    for (const std::string& entry : folderEntryNames(folder.get())) {
        if (!isTemporaryOf(entry, parts.name)) continue;
        const UniqueFd fd(
            openat(folder.get(), entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!fd.valid() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
            continue;
        const auto changed = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (now - changed < kStaleTemporaryAge) continue;
        if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // its writer is at work
        unlinkat(folder.get(), entry.c_str(), 0);
    }
}

// A new temporary file for Path, locked for as long as it is open.
int makeTemporary(const std::string& path, std::string& temporary, std::string* error) {
    removeStaleTemporaries(path);
    temporary = temporaryPattern(path);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) *error = std::string("no temporary file: ") + std::strerror(errno);
        return -1;
    }
    flock(fd, LOCK_EX | LOCK_NB);
    return fd;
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
    std::string temporary;
    const int fd = makeTemporary(path, temporary, error);
    if (fd < 0) return -1;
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
    flock(fd, LOCK_UN);  // it is no temporary file any more
    return fd;
}

CreateFileResult createFileOnce(const std::string& path, std::string_view text, mode_t mode,
                                std::string* error) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) return CreateFileResult::AlreadyThere;
    std::string temporary;
    const int fd = makeTemporary(path, temporary, error);
    if (fd < 0) return CreateFileResult::Failed;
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
