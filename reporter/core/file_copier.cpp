/*
 * Copies files for TVettFileCopier. CopyOneFile and XCopy settle the destination, then copyFile
 * runs the skip and own-program checks and opens the source, and copyData writes it through a
 * PendingCopy in a retry loop. Every error goes through doCopyError, which asks OnError2 or
 * OnError and leaves the message in lastError_. After an ignored error OnAskUser is asked, and its
 * Retry answer repeats the whole attempt. Progress passes through doCopyProgress, which keeps a
 * rate window of about one second in rate_, bytesCounted_ and lastRateTime_. XCopy restarts that
 * window once for all its files, and inXCopy_ keeps CopyOneFile from restarting it while XCopy
 * runs.
 */
#include "reporter/core/file_copier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "lib/files.h"
#include "lib/strings.h"
#include "platform/atomic_file.h"
#include "platform/saved_file_mode.h"
#include "platform/unique_fd.h"
#include "reporter/core/file_walk.h"

namespace tw {
namespace {

using platform::UniqueFd;

// Seconds since the steady clock's own epoch; only the difference between two readings means
// anything, as in doCopyProgress.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string systemText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Keeps the trailing slash, so folder plus name rebuilds the path: "a/b/c.txt" gives "a/b/", and a
// bare "c.txt" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Path made absolute against the current folder, which is only read.
std::string absolutePath(const std::string& path) {
    // Empty and already absolute paths pass through unchanged. If getcwd fails, including when the
    // current folder does not fit the 4096-byte buffer, the path is returned still relative.
    if (path.empty() || path.front() == '/') return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof(buffer))) return path;
    return AddTrailingBackslash(buffer) + path;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Compares the device and inode of Path with those of the running executable through
// /proc/self/exe, so another name or link for the program is still caught; false when either stat
// fails.
bool isOwnProgram(const std::string& path) {
    struct stat file {};
    struct stat program {};
    return stat(path.c_str(), &file) == 0 && stat("/proc/self/exe", &program) == 0 && sameFile(file, program);
}

// The extension keeps its point. For "a.bak" with ".tmp; .BAK", the first trimmed piece ".tmp"
// does not match, and the second ".BAK" matches under SameText, so the file is excluded. A name
// without a point is never excluded.
bool excluded(const std::string& path, std::string_view extensions) {
    const std::string name = nameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string_view extension = std::string_view(name).substr(dot);
    while (!extensions.empty()) {
        const size_t semicolon = extensions.find(';');
        if (SameText(Trim(extensions.substr(0, semicolon)), extension)) return true;
        if (semicolon == std::string_view::npos) break;
        extensions.remove_prefix(semicolon + 1);
    }
    return false;
}

// Lets a window stay responsive while a copy runs on the application's thread.
void processGuiEvents() {
    const QCoreApplication* application = QCoreApplication::instance();
    // Events are pumped only on the application's own thread; on a worker thread, or with no
    // QCoreApplication, this does nothing.
    if (application && QThread::currentThread() == application->thread()) QCoreApplication::processEvents();
}

// A new file beside the destination that becomes the destination only when it is
// complete; it is removed otherwise.
class PendingCopy {
  public:
    // The template sits in the destination's folder so the final rename stays within one file
    // system. mkostemp fills in the X's and returns -1 on failure, which fd() then reports.
    explicit PendingCopy(const std::string& destination) : path_(folderOf(destination) + ".tw-copy-XXXXXX") {
        fd_.reset(mkostemp(path_.data(), O_CLOEXEC));
    }
    // A descriptor still held means commit never succeeded, so the partial file is removed.
    ~PendingCopy() {
        if (fd_.valid()) unlink(path_.c_str());
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    int fd() const { return fd_.get(); }
    bool commit(const std::string& destination) {
        // fsync puts the data on disk before the rename makes it the destination. If either step
        // fails the descriptor is kept, and the destructor unlinks the temporary file.
        if (fsync(fd_.get()) != 0 || rename(path_.c_str(), destination.c_str()) != 0) return false;
        // Cleared so the destructor does not unlink the name the file had before the rename.
        fd_.reset();
        return true;
    }

  private:
    std::string path_;
    UniqueFd fd_;
};

// Why a copy did not come about: the error number and its message.
struct CopyFailure {
    int error = 0;
    std::string message;
};

// The message is the path, a colon and the system text for Error.
CopyFailure failure(int error, const std::string& path) {
    return {error, path + ": " + systemText(error)};
}

// Makes Folder with its parents; the error number when that fails.
int makeFolder(const std::string& folder) {
    if (ForceDirs(folder)) return 0;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? EACCES : ENOTDIR;
}

}  // namespace

TVettFileCopier::TVettFileCopier() : Clock(steadySeconds) {}

TCopyResult TVettFileCopier::CopyOneFile(const std::string& fileName, const std::string& target) {
    // Outside XCopy each call starts a fresh rate window; a call made from a handler during XCopy
    // keeps the window XCopy started.
    if (!inXCopy_) restartRate();
    std::string destination = absolutePath(target);
    // A target naming an existing folder gets the source's name appended: "/tmp/out" with
    // "/x/a.txt" gives "/tmp/out/a.txt".
    if (!destination.empty() && DirExists(destination))
        destination = AddTrailingBackslash(destination) + nameOf(fileName);
    return copyFile(fileName, destination);
}

// Steps run in this order: OnNewFile, the own-program check, then OnBeforeCopy, which may rewrite
// the by-value destination before copyData sees it.
TCopyResult TVettFileCopier::copyFile(const std::string& fileName, std::string destination) {
    try {
        bool skip = false;
        if (OnNewFile) OnNewFile(fileName, skip);
        if (skip) return crSkipped;
        if (!destination.empty() && isOwnProgram(destination)) return crIgnored;
        if (OnBeforeCopy) OnBeforeCopy(fileName, destination, skip);
        if (skip) return crSkipped;

        // Only a regular file is opened: a pipe or device would block or change state.
        struct stat source {};
        UniqueFd sourceFd;
        // EINVAL stays as the error when the path exists but is not a regular file.
        int error = EINVAL;
        if (stat(fileName.c_str(), &source) != 0) {
            error = errno;
        } else if (S_ISREG(source.st_mode)) {
            // O_NONBLOCK keeps the open from waiting should the path name a FIFO by the time it is
            // opened.
            sourceFd.reset(open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (!sourceFd.valid()) error = errno;
        }
        if (!sourceFd.valid()) {
            std::string msg = "Cannot open " + fileName;
            const TCopyErrorResponse response = doCopyError(fileName, destination, error, msg);
            lastError_ = msg;
            // Only erSkip skips; erIgnore and erAbort both abort here, as there is nothing to
            // retry.
            return response == erSkip ? crErrorSkipped : crAborted;
        }
        return copyData(fileName, destination, sourceFd.get());
    } catch (const std::exception& problem) {
        lastError_ = problem.what();
    } catch (...) {
        lastError_ = "a copy event handler failed";
    }
    return crAborted;
}

TCopyResult TVettFileCopier::copyData(const std::string& fileName, const std::string& destination,
                                      int sourceFd) {
    struct stat source {};
    // If fstat fails, the copy falls back to mode 0644 and a size of 0, which OnProgress then sees
    // as the total.
    if (fstat(sourceFd, &source) != 0) source.st_mode = S_IFREG | 0644;
    // Each pass is one full attempt; only a raRetry answer comes back round.
    for (;;) {
        const CopyFailure failed = [&]() -> CopyFailure {
            if (destination.empty()) return {EINVAL, "no destination to copy " + fileName + " to"};
            const std::string folder = folderOf(destination);
            if (!folder.empty() && !DirExists(folder)) {
                if (const int error = makeFolder(folder)) return failure(error, folder);
            }
            struct stat existing {};
            // A destination with the same device and inode as the source is refused before any
            // write.
            if (stat(destination.c_str(), &existing) == 0 && sameFile(existing, source))
                return {EINVAL, fileName + " cannot be copied onto itself"};
            // Rewinds the source, which an earlier failed attempt may have left partly read.
            if (lseek(sourceFd, 0, SEEK_SET) < 0) return failure(errno, fileName);

            PendingCopy copy(destination);
            if (copy.fd() < 0) return failure(errno, folder);
            // A BlockSize below 1 is raised to 1. A read into zero bytes would return 0 and end
            // the copy at once.
            std::vector<char> block(static_cast<size_t>(std::max(BlockSize, 1)));
            int64_t done = 0;
            for (;;) {
                const ssize_t got = read(sourceFd, block.data(), block.size());
                // An interrupted read is simply repeated.
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) return failure(errno, fileName);
                if (got == 0) break;
                if (!platform::writeAll(copy.fd(), std::string_view(block.data(), static_cast<size_t>(got))))
                    return failure(errno, destination);
                done += got;
                // Reported after each block: the bytes of this read, the running total and the
                // source size from fstat.
                doCopyProgress(got, done, source.st_size);
            }
            if (KeepFileDate) {
                // futimens takes the access time first, then the modification time.
                const timespec times[2] = {source.st_atim, source.st_mtim};
                if (futimens(copy.fd(), times) != 0) return failure(errno, destination);
            }
            // Owner read and write are always added before the creation mask is applied: source
            // 0444 under mask 022 gives 0644, and 0777 under 027 gives 0750.
            if (fchmod(copy.fd(),
                       ((source.st_mode & 0777) | S_IRUSR | S_IWUSR) & ~platform::creationMask()) != 0)
                return failure(errno, destination);
            if (!copy.commit(destination)) return failure(errno, destination);
            return {};
        }();
        if (failed.error == 0) return crCopied;

        std::string msg = failed.message;
        const TCopyErrorResponse response = doCopyError(fileName, destination, failed.error, msg);
        lastError_ = msg;
        if (response == erSkip) return crErrorSkipped;
        if (response == erAbort) return crAborted;
        // Reached only for erIgnore. Without OnAskUser the answer is raIgnore, so the file ends as
        // crIgnored.
        const TCopyRetryAnswer answer = OnAskUser ? OnAskUser(fileName, destination, msg) : raIgnore;
        if (answer == raAbort) return crAborted;
        if (answer == raIgnore) return crIgnored;
    }
}

// OnError2 takes precedence over OnError, and only OnError2 can change the response, so with
// OnError alone or with neither handler the answer stays erIgnore. Either handler may rewrite Msg,
// which callers then store.
TCopyErrorResponse TVettFileCopier::doCopyError(const std::string& fileName, const std::string& destName,
                                                int error, std::string& msg) {
    TCopyErrorResponse response = erIgnore;
    const auto errNum = static_cast<uint8_t>(error);
    if (OnError2) {
        OnError2(fileName, destName, errNum, msg, response);
    } else if (OnError) {
        OnError(fileName, destName, errNum, msg);
    }
    return response;
}

void TVettFileCopier::doCopyProgress(int64_t bytesRead, int64_t position, int64_t total) {
    if (!OnProgress) return;
    const double now = Clock();
    const double elapsed = now - lastRateTime_;
    // The rate is recomputed once at least a second has passed: 100 blocks of 24576 bytes over 1.2
    // s give 2457600 / 1024 / 1.2 = 2000 KB per second. Between updates OnProgress repeats the
    // previous rate, which is 0 in the first second after restartRate.
    if (elapsed >= 1) {
        rate_ = static_cast<double>(bytesCounted_ + bytesRead) / 1024 / elapsed;
        bytesCounted_ = 0;
        lastRateTime_ = now;
    } else {
        bytesCounted_ += bytesRead;
    }
    OnProgress(rate_, position, total);
    // Pumps GUI events after each block so a window can redraw and take input during the copy.
    processGuiEvents();
}

void TVettFileCopier::restartRate() {
    rate_ = 0;
    bytesCounted_ = 0;
    lastRateTime_ = Clock();
}

bool TVettFileCopier::XCopy(const std::string& sourceMask, const std::string& targetFolder,
                            std::string_view excludedExtensions, bool sort, bool recursive) {
    // Clears any cancel left over from before, so only a request made during this call counts.
    cancel_ = false;
    restartRate();
    inXCopy_ = true;
    // Leave resets inXCopy_ on every return and on exceptions too.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } const leave{inXCopy_};

    const std::string mask = absolutePath(sourceMask);
    const std::string root = folderOf(mask);
    // An empty target stays empty, so each file gets an empty destination and meets copyData's "no
    // destination" error.
    const std::string target = targetFolder.empty() ? std::string() : AddTrailingBackslash(targetFolder);
    std::vector<std::string> files;
    std::vector<std::string> folders;
    FileWalkVisitor visitor;
    visitor.onFile = [&files](const std::string& path) {
        files.push_back(path);
        return true;
    };
    if (XCopyEmptyFolders && !target.empty())
        visitor.onFolder = [&folders](const std::string& folder) { folders.push_back(folder); };
    // Every file is gathered before any copying starts. A failed walk returns false without
    // setting lastError_.
    if (!WalkFiles(root, nameOf(mask), recursive, visitor)) return false;
    if (sort) {
        std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
            // LessText decides first, and plain byte order breaks ties where neither path is
            // LessText-less, so names that differ only in case still get a fixed order.
            return LessText(a, b) || (!LessText(b, a) && a < b);
        });
    }
    // Paths below the root keep their place below the target.
    const auto below = [&root](const std::string& path) { return path.substr(root.size()); };

    try {
        if (!target.empty() && XCopyEmptyFolders) {
            ForceDirs(target);
            for (const std::string& folder : folders)
                ForceDirs(target + below(folder));
        }
        const auto count = static_cast<int64_t>(files.size());
        for (int64_t i = 0; i < count; ++i) {
            const std::string& file = files[static_cast<size_t>(i)];
            // Checked before each file. OnCancel may clear the request, and then the flag is reset
            // so the copy goes on without asking again.
            if (cancel_) {
                bool cancel = true;
                if (OnCancel) OnCancel(cancel);
                if (cancel) return false;
                cancel_ = false;
            }
            if (!excluded(file, excludedExtensions)) {
                const std::string destination = target.empty() ? std::string() : target + below(file);
                // Only crAborted stops the loop; skipped, ignored and copied files all go on to
                // the next.
                if (copyFile(file, destination) == crAborted) return false;
            }
            // Excluded files count toward progress too, so the second number reaches the file
            // count when the loop completes.
            if (OnXCopyProgress) OnXCopyProgress(0, i + 1, count);
        }
    } catch (const std::exception& problem) {
        lastError_ = problem.what();
        return false;
    } catch (...) {
        lastError_ = "a copy event handler failed";
        return false;
    }
    return true;
}

}  // namespace tw
