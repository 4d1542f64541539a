/*
 * File-system helpers that mostly work through descriptors of opened folders. Deletion walks a
 * folder with fstatat and unlinkat, giving the owner rights where entering or removing needs them.
 * Search lists each folder's entries in case-blind order and matches files with fnmatch, recursing
 * through real subfolders only. A damaged file is renamed aside under a stamped name without
 * replacing anything. The path helpers turn platform folders into '/'-terminated strings, leaving
 * an unknown folder empty.
 */
#include "lib/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lib/date_text.h"
#include "lib/strings.h"
#include "platform/folder_entries.h"
#include "platform/special_folders.h"
#include "platform/unique_fd.h"

namespace tw {
namespace {

using Fd = platform::UniqueFd;

// Opens a subfolder without following a link; a folder we may not read or enter
// is given the owner's rights first, as a read-only file would be.
int openSubfolder(int parentFd, const std::string& name) {
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(parentFd, name.c_str(), flags);
    // The retry happens only when opening was refused for rights and the rights change itself
    // succeeded.
    if (fd < 0 && errno == EACCES && fchmodat(parentFd, name.c_str(), S_IRWXU, 0) == 0) {
        fd = openat(parentFd, name.c_str(), flags);
    }
    return fd;
}

bool emptyFolder(int dirFd, bool removeSubfolders) {
    struct stat own {};
    // The folder gets full owner rights before its entries are removed, because unlinking an entry
    // needs write and search rights on the folder that holds it.
    if (fstat(dirFd, &own) == 0 && (own.st_mode & S_IRWXU) != S_IRWXU) fchmod(dirFd, own.st_mode | S_IRWXU);
    bool result = true;
    for (const std::string& name : platform::folderEntryNames(dirFd)) {
        struct stat info {};
        // An entry that cannot be examined marks the result false, but the loop goes on so the
        // other entries are still removed.
        if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            result = false;
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            const Fd sub(openSubfolder(dirFd, name));
            // Without removeSubfolders a subfolder is emptied but kept, and it counts as done once
            // it is empty.
            bool removed = sub.valid() && emptyFolder(sub.get(), removeSubfolders);
            if (removed && removeSubfolders) removed = unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0;
            result = result && removed;
        } else {
            // The unlink is evaluated before the earlier result, so every remaining file is still
            // tried after a failure.
            result = unlinkat(dirFd, name.c_str(), 0) == 0 && result;
        }
    }
    return result;
}

// A Windows-style mask ('*' and '?' only) as an fnmatch pattern.
std::string globPattern(std::string_view mask) {
    // "*.*" becomes "*" so that names without a dot match too.
    if (mask == "*.*") return "*";
    std::string pattern;
    for (char c : mask) {
        // Bracket and backslash are escaped so fnmatch takes them literally and only '*' and '?'
        // stay special.
        if (c == '[' || c == ']' || c == '\\') pattern.push_back('\\');
        pattern.push_back(c);
    }
    return pattern;
}

// A folder's entries in case-blind name order (names equal but for case in byte order).
std::vector<std::string> sortedEntryNames(int dirFd) {
    std::vector<std::string> names = platform::folderEntryNames(dirFd);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that neither precedes under LessText are ordered by bytes, so "ABC" comes before
        // "abc" and the order is total.
        return LessText(a, b) || (!LessText(b, a) && a < b);
    });
    return names;
}

// A regular file; a link counts as the file it points to.
bool isFileEntry(int dirFd, const std::string& name) {
    struct stat info {};
    // Flags 0 follow a link, so a link to a file counts; a dangling link, or a link to a folder,
    // does not.
    return fstatat(dirFd, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode);
}

void findIn(const std::string& folder, const std::string& pattern, std::vector<std::string>& list, int attr,
            bool recurse, bool& found) {
    // An empty folder means the working folder, and paths are built as folder + name, so the
    // results stay relative when the mask had no folder.
    const Fd dirFd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid()) return;
    for (const std::string& name : sortedEntryNames(dirFd.get())) {
        // The hidden check comes before the folder check, so without faHidden dot-folders are not
        // searched either.
        if (name[0] == '.' && (attr & faHidden) == 0) continue;
        struct stat info {};
        if (fstatat(dirFd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            // Folder ends with '/' or is empty, so appending name and '/' gives the next prefix.
            if (recurse) findIn(folder + name + "/", pattern, list, attr, recurse, found);
            continue;
        }
        // A link to a folder is not entered.
        if (!isFileEntry(dirFd.get(), name)) continue;
        // FNM_CASEFOLD makes the match blind to letter case.
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        list.push_back(folder + name);
        found = true;
    }
}

// Renames From to To unless To exists; false with errno otherwise.
bool renameNoReplace(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the rename fail with EEXIST when To exists.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors are final; EINVAL or ENOSYS mean the flag is not supported here. link also
    // fails with EEXIST when To exists, so the fallback never replaces either.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without it: a second name, then the first goes.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

std::string DamagedName(std::string_view path, std::string_view stamp) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const size_t stemEnd =
        dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ? path.size() : dot;
    return std::string(path.substr(0, stemEnd)) + "-damaged-" + std::string(stamp) +
           std::string(path.substr(stemEnd));
}

std::optional<std::string> MoveAsideDamaged(const std::string& path, TDateTime when, std::string* error) {
    const std::string stamp = FormatDateTime("yyyymmdd-hhnnss", when);
    // Names tried are stamp, stamp-2, up to stamp-100; any error other than EEXIST ends the tries
    // at once, and the last errno goes into the message.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string aside =
            DamagedName(path, attempt > 1 ? stamp + "-" + std::to_string(attempt) : stamp);
        if (renameNoReplace(path, aside)) return aside;
        if (errno != EEXIST) break;
    }
    if (error != nullptr) *error = "\"" + path + "\" could not be moved aside: " + std::strerror(errno);
    return std::nullopt;
}

bool DeleteTree(const std::string& folder, bool removeFolder) {
    // Empty or relative folders are refused before anything is touched.
    if (folder.empty() || folder[0] != '/') return false;
    std::string path = folder;
    // Trailing slashes are stripped, keeping a lone "/", so O_NOFOLLOW applies to the last name
    // itself and a Folder that is a symbolic link fails to open.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const Fd dirFd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dirFd.valid()) return false;
    bool result = emptyFolder(dirFd.get(), removeFolder);
    // The folder itself is removed only after every entry went, and never when it is the root.
    if (removeFolder && result && path != "/") result = rmdir(path.c_str()) == 0;
    return result;
}

std::string GetSpecialFolderPath(int csidl) {
    // Only the local application data number is known; every other number gives empty.
    if (csidl == CSIDL_LOCAL_APPDATA) return platform::userDataHome();
    return {};
}

std::string AddTrailingBackslash(std::string_view path) {
    std::string result(path);
    if (result.empty() || result.back() != '/') result.push_back('/');
    return result;
}

std::string RemoveTrailingBackslash(std::string_view path) {
    std::string result(path);
    // Only one slash goes, so "/" becomes empty, which ForceDirs treats as existing.
    if (!result.empty() && result.back() == '/') result.pop_back();
    return result;
}

bool DirExists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder also counts as a folder.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FindFiles(const std::string& mask, std::vector<std::string>& list, int attr, bool recurse) {
    const size_t slash = mask.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
    const std::string pattern = globPattern(slash == std::string::npos ? mask : mask.substr(slash + 1));
    bool found = false;
    // List is appended to, not cleared; Found reflects only this call's additions.
    findIn(folder, pattern, list, attr, recurse, found);
    return found;
}

std::optional<std::string> FindFileCaseBlind(const std::string& folder, std::string_view name) {
    const Fd dirFd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid() || name.empty()) return std::nullopt;
    const std::string exact(name);
    // A name with '/' would reach into another folder, so it is refused.
    if (exact.find('/') != std::string::npos) return std::nullopt;
    // The exact name is tried first, so it wins over names that differ only by case.
    if (isFileEntry(dirFd.get(), exact)) return folder + exact;
    for (const std::string& entry : sortedEntryNames(dirFd.get())) {
        if (SameText(entry, name) && isFileEntry(dirFd.get(), entry)) return folder + entry;
    }
    return std::nullopt;
}

bool ForceDirs(const std::string& path) {
    if (path.empty()) return false;
    const std::string folder = RemoveTrailingBackslash(path);
    if (folder.empty() || DirExists(folder)) return true;
    const size_t slash = folder.rfind('/');
    // Parents are created first, recursively; slash > 0 keeps "/a" from recursing on an empty
    // parent.
    if (slash != std::string::npos && slash > 0 && !ForceDirs(folder.substr(0, slash))) return false;
    if (mkdir(folder.c_str(), 0777) == 0) return true;
    // EEXIST counts as success only when the name is now a folder, as when it appeared after the
    // check above.
    return errno == EEXIST && DirExists(folder);
}

std::string GetLocalAppDataPath() {
    const std::string path = GetSpecialFolderPath(CSIDL_LOCAL_APPDATA);
    // An empty result stays empty, because AddTrailingBackslash would turn it into "/".
    return path.empty() ? std::string() : AddTrailingBackslash(path);
}

std::string GetAppPath() {
    const std::string folder = platform::programFolder();
    return folder.empty() ? std::string() : AddTrailingBackslash(folder);
}

std::string GetInstallationPath() {
    const std::string folder = platform::installationFolder();
    return folder.empty() ? std::string() : AddTrailingBackslash(folder);
}

std::string GetTempFolder() {
    return AddTrailingBackslash(platform::tempFolder());
}

}  // namespace tw
