#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tw {

// The whole content of a regular file of at most MaxSize bytes. On failure nothing
// is returned and Error (when given) tells why: ENOENT for a missing file, EISDIR
// for anything that is not a regular file (a folder, a pipe, a device), EFBIG for a
// file over MaxSize, otherwise the errno of the failed open or read.
std::optional<std::string> ReadFileText(const std::string& path,
                                        std::uintmax_t maxSize = std::numeric_limits<std::uintmax_t>::max(),
                                        int* error = nullptr);

}  // namespace tw
