#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

// The folder the server reads from. Links inside it are followed, but a file is
// only served when its real location is inside the folder: the path is resolved
// before opening, and the file actually opened is checked again afterwards, so a
// link changed in between cannot lead out either.
namespace tw {

enum class FileStatus {
    opened,
    missing,        // no such file, or a folder or other non-file
    outsideFolder,  // a link leads out of the folder
    unreadable,     // exists, but we may not read it
    failed,         // the system failed us (out of descriptors, I/O error)
};

struct OpenedFile {
    FileStatus status = FileStatus::missing;
    platform::UniqueFd fd;  // for opened: read-only, close-on-exec
    int64_t size = 0;       // for opened: the length at opening
    int error = 0;          // for failed: the errno
};

class ServedFolder {
  public:
    // The folder, which must exist; nothing and Error set when it does not.
    static std::optional<ServedFolder> open(const std::string& folder, std::string& error);

    // The folder's real path, without a trailing '/'.
    const std::string& realPath() const { return realRoot_; }

    // A regular file at RelativePath ('/'-separated, already checked by
    // mapRequestTarget: no "..", no empty or absolute parts).
    OpenedFile openFile(const std::string& relativePath) const;

  private:
    ServedFolder(platform::UniqueFd root, std::string realRoot)
        : root_(std::move(root)), realRoot_(std::move(realRoot)) {}

    bool isInside(const std::string& realPath) const;

    platform::UniqueFd root_;
    std::string realRoot_;
};

}  // namespace tw
