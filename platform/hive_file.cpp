/*
 * Keeps one hive file's parsed copy in step with the disk and serialises changes across processes.
 * current() and update() both go through refresh(). It compares the file's stat with the one
 * recorded at reading and reloads only when device, inode, size or times differ; a missing file
 * reads as an empty hive. update() takes a flock on a separate ".lock" file, refreshes under it,
 * lets the changer edit the copy and rewrites the whole file through replaceFile, keeping the new
 * descriptor as the identity. A problem goes to the debug output once, until it changes.
 */
#include "platform/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/debug_sink.h"

namespace tw::platform {
namespace {

// A hive is a few kilobytes; a file this large is not one of ours.
constexpr off_t kMaxHiveSize = 16 * 1024 * 1024;

// Modification and status-change times are compared to the nanosecond, so an edit that keeps the
// size still counts as a change.
bool sameFileState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::string errorText() {
    return std::strerror(errno);
}

bool readWhole(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried; any other error fails, and end of file ends
        // with success.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        text.append(buffer, static_cast<size_t>(count));
    }
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "/a/b" gives "/a"; a path with no slash, or only a leading one, gives "/".
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The hive's folder and its missing parents, private to the user.
bool makeFolders(const std::string& folder) {
    struct stat info {};
    // An existing path is accepted only when it is a folder.
    if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const std::string parent = folderOf(folder);
    if (parent != folder && !makeFolders(parent)) return false;
    // EEXIST covers another process creating the folder between the stat and the mkdir.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// An exclusive flock held for the life of the object.
class FileLock {
  public:
    // The lock file is created when missing and left in place; only the flock on this descriptor
    // matters, and closing the descriptor releases it.
    explicit FileLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0) return;
        int result;
        do {
            result = flock(fd_, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

}  // namespace

HiveFile::~HiveFile() {
    forget();
}

void HiveFile::forget() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    identity_ = {};
    missing_ = false;
    document_.reset();
    problem_.clear();
}

const HiveDocument* HiveFile::current() {
    refresh();
    return document_ ? &*document_ : nullptr;
}

void HiveFile::refresh() {
    struct stat now {};
    if (stat(path_.c_str(), &now) != 0) {
        // A missing file or a missing folder on its path both mean there is no hive yet.
        const bool absent = errno == ENOENT || errno == ENOTDIR;
        const std::string reason = "it cannot be examined (" + errorText() + ")";
        // Already known to be missing: the empty copy stays as it is.
        if (absent && missing_) return;
        forget();
        if (absent) {
            missing_ = true;
            // A missing file reads as an empty hive; with no descriptor to compare against, each
            // call stats the path again.
            document_.emplace();
        } else {
            problem_ = reason;
        }
    } else if (fd_ < 0 || !sameFileState(now, identity_)) {
        forget();
        load();
    }
    // Only a new problem is reported; once the hive reads again reported_ is cleared, so the same
    // problem coming back is reported anew.
    if (document_) {
        reported_.clear();
    } else if (problem_ != reported_) {
        reported_ = problem_;
        debugOut("Registry hive \"" + path_ + "\": " + problem_ +
                 "; its values read as missing until the file is mended.");
    }
}

void HiveFile::load() {
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        problem_ = "it cannot be opened (" + errorText() + ")";
        return;
    }
    std::string text;
    // Folders and other non-regular files are refused before anything is read.
    if (fstat(fd_, &identity_) != 0 || !S_ISREG(identity_.st_mode)) {
        problem_ = "it is not a file";
    } else if (identity_.st_size > kMaxHiveSize) {
        problem_ = "it is larger than 16 MB";
    } else if (!readWhole(fd_, text)) {
        problem_ = "it cannot be read (" + errorText() + ")";
    } else {
        HiveDocument::ParseError error;
        document_ = HiveDocument::parse(text, &error);
        if (!document_)
            problem_ = "it does not parse at line " + std::to_string(error.line) + ": " + error.message;
    }
}

bool HiveFile::fail(const std::string& reason, std::string* error) const {
    const std::string text = "Registry hive \"" + path_ + "\" not changed: " + reason + ".";
    debugOut(text);
    if (error != nullptr) *error = text;
    return false;
}

bool HiveFile::update(const Changer& change, std::string* error) {
    // The folder is made first because the lock file lives beside the hive.
    if (!makeFolders(folderOf(path_)))
        return fail("its folder cannot be created (" + errorText() + ")", error);
    const FileLock lock(path_ + ".lock");
    if (!lock.held()) return fail("it cannot be locked (" + errorText() + ")", error);
    // The refresh runs with the lock held, so the change applies to what other processes wrote
    // last.
    refresh();
    if (!document_) return fail(problem_, error);
    switch (change(*document_)) {
        case Change::Refused:
            // A refused change returns false with no message and leaves error untouched.
            return false;
        case Change::Unchanged:
            return true;
        case Change::Changed:
            break;
    }
    std::string reason;
    if (writeFile(document_->format(), reason)) return true;
    // forget also clears identity_, so the next refresh reloads from the disk.
    forget();  // the copy holds a change the file does not: read the file again
    return fail(reason, error);
}

bool HiveFile::writeFile(const std::string& text, std::string& error) {
    const int fd = replaceFile(path_, text, 0600, &error);
    if (fd < 0) return false;
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    // Recording the new file's stat lets the next refresh see no change and keep the copy just
    // written.
    fstat(fd_, &identity_);
    missing_ = false;
    return true;
}

}  // namespace tw::platform
