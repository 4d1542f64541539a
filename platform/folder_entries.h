#pragma once

#include <string>
#include <vector>

namespace tw::platform {

// The names in an open folder, "." and ".." left out, in the order the file system
// gives them. The folder descriptor itself is not moved or closed.
std::vector<std::string> folderEntryNames(int dirFd);

}  // namespace tw::platform
