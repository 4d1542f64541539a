#pragma once

#include <sys/types.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// The whole content of a regular file of at most MaxSize bytes. On failure nothing
// is returned and Error (when given) tells why: ENOENT for a missing file, EISDIR
// for anything that is not a regular file (a folder, a pipe, a device), EFBIG for a
// file over MaxSize, otherwise the errno of the failed open or read.
std::optional<std::string> ReadFileText(const std::string& path,
                                        std::uintmax_t maxSize = std::numeric_limits<std::uintmax_t>::max(),
                                        int* error = nullptr);

// Replaces the file at Path with Text, whole or not at all: a temporary file beside
// it is written, flushed and renamed over it (platform::replaceFile). The new file
// gets Mode. On failure Path is as it was and Error (when given) tells why.
bool WriteFileText(const std::string& path, std::string_view text, mode_t mode, std::string* error = nullptr);
// The same for a text given in pieces, written one after another.
bool WriteFileText(const std::string& path, std::span<const std::string_view> parts, mode_t mode,
                   std::string* error = nullptr);

}  // namespace tw
