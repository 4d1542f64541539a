/*
 * Walks a folder tree through open folder descriptors, never through the current folder. WalkFiles
 * opens the start folder, and walkOpenFolder lists, sorts and stats each entry relative to that
 * descriptor. It hands matching regular files to the visitor first, then descends into the
 * subfolders. MaskMatches decides each match. A false from onFile unwinds through every level of
 * the walk.
 */
#include "reporter/core/file_walk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "lib/strings.h"
#include "platform/folder_entries.h"
#include "platform/unique_fd.h"

namespace tw {
namespace {

using platform::UniqueFd;

char foldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The length of the character (one UTF-8 sequence) at Name[At].
size_t characterLength(std::string_view name, size_t at) {
    // Counts the continuation bytes (10xxxxxx) after the lead byte: "é" stored as C3 A9 gives 2.
    size_t length = 1;
    while (at + length < name.size() && (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Walks the folder open at DirFd; Path is its name with a trailing '/'.
bool walkOpenFolder(int dirFd, const std::string& path, std::string_view mask, bool recurse,
                    const FileWalkVisitor& visitor) {
    std::vector<std::string> names = platform::folderEntryNames(dirFd);
    // The same two-level order as XCopy's sort, so entries differing only in case keep a fixed
    // order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return LessText(a, b) || (!LessText(b, a) && a < b);
    });
    std::vector<std::string> subfolders;
    for (const std::string& name : names) {
        struct stat info {};
        // Entries that vanish or cannot be stated are passed over. With NOFOLLOW a link is seen as
        // a link, so it is neither a regular file nor a folder.
        if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            subfolders.push_back(name);
        } else if (S_ISREG(info.st_mode) && MaskMatches(mask, name)) {
            if (!visitor.onFile(path + name)) return false;
        }
    }
    if (!recurse) return true;
    for (const std::string& name : subfolders) {
        // O_NOFOLLOW makes the open fail if the name became a link after fstatat, and that
        // subfolder is skipped.
        const UniqueFd subFd(openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!subFd.valid()) continue;
        const std::string subPath = path + name + "/";
        if (visitor.onFolder) visitor.onFolder(subPath);
        if (!walkOpenFolder(subFd.get(), subPath, mask, recurse, visitor)) return false;
    }
    return true;
}

}  // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
    if (mask == "*" || mask == "*.*") return true;
    // Greedy matching with one step back to the last '*'.
    size_t m = 0;
    size_t n = 0;
    size_t starMask = std::string_view::npos;
    size_t starName = 0;
    // Trace of "*.txt" against "a.txt": the '*' records starMask 0 and starName 0. Then 'a' fails
    // against '.', so the match steps back to mask 1 with starName 1. From there ".txt" matches to
    // the end, and m reaches 5, the mask's length.
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && mask[m] == '?') {
            ++m;
            // '?' takes one whole UTF-8 character, not one byte.
            n += characterLength(name, n);
        } else if (m < mask.size() && foldCase(mask[m]) == foldCase(name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            starName += characterLength(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

bool WalkFiles(const std::string& folder, std::string_view mask, bool recurse,
               const FileWalkVisitor& visitor) {
    // An empty folder means the current folder, opened as "."; paths are then handed on as bare
    // names.
    const std::string path = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const UniqueFd dirFd(open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid()) return false;
    return walkOpenFolder(dirFd.get(), path, mask, recurse, visitor);
}

}  // namespace tw
