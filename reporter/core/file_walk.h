#pragma once

#include <functional>
#include <string>
#include <string_view>

// Walks a folder for the files the report lists and reads. Entries are taken as
// they are (lstat): only regular files are handed on, so no pipe, device, socket
// or link is ever opened through a walk, and no link to a folder is followed. The
// process's current folder is never changed.
namespace tw {

// True when Name matches Mask: '*' stands for any run of characters, '?' for one,
// letters A to Z match either case; "*" and "*.*" match every name.
bool MaskMatches(std::string_view mask, std::string_view name);

struct FileWalkVisitor {
    // Each matching regular file's full path; false stops the walk.
    std::function<bool(const std::string& path)> onFile;
    // Each subfolder (full path with a trailing '/') before its files; may be unset.
    std::function<void(const std::string& folder)> onFolder;
};

// Hands on the regular files of Folder whose names match Mask, then, with
// Recurse, those of each subfolder the same way, depth first. Each folder's
// entries are taken in case-blind name order. A subfolder that cannot be read is
// passed over. False when Folder cannot be read or the visitor stopped the walk.
bool WalkFiles(const std::string& folder, std::string_view mask, bool recurse,
               const FileWalkVisitor& visitor);

}  // namespace tw
