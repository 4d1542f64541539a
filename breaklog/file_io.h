#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reads and crash-safe whole-file writes.
namespace tw {

// The most a table file may hold: a month's log at one record a minute is about
// 1 MB, so a file beyond this is not one of ours and is not read into memory.
inline constexpr std::uintmax_t kMaxTableFileBytes = 64 * 1024 * 1024;

// The bytes of a file, or nothing with Error set to "Cannot open file "<path>".
// <reason>", or, for a file over MaxSize, to "<path>: it holds <n> MB, more than a
// table file may (<limit> MB)" (TooLarge is then set).
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error,
                                         std::uintmax_t maxSize = std::numeric_limits<std::uintmax_t>::max(),
                                         bool* tooLarge = nullptr);

// Replaces Path by the concatenation of Parts: a temporary file beside it is
// written, flushed to disk and renamed over Path, so a reader (or a crash) sees
// either the old file or the new one, never a mixture. An existing file keeps its
// permissions; a new one is private to the user. False with Error on failure, and
// Path is untouched then.
bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& parts,
                         std::string& error);

}  // namespace tw
