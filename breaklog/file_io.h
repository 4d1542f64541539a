#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reads and crash-safe whole-file writes.
namespace tw {

// The bytes of a file, or nothing with Error set to "Cannot open file "<path>". <reason>".
std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error);

// Replaces Path by the concatenation of Parts: a temporary file beside it is
// written, flushed to disk and renamed over Path, so a reader (or a crash) sees
// either the old file or the new one, never a mixture. An existing file keeps its
// permissions; a new one is private to the user. False with Error on failure, and
// Path is untouched then.
bool WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& parts,
                         std::string& error);

}  // namespace tw
