#pragma once

#include <string>
#include <string_view>

#include "platform/atomic_file.h"

// Whole-file writes of the settings document and the upload records: a reader
// sees the old file or the new one, never a part of either.
namespace tw {

// Replaces the file at Path with Text (temporary file in the same folder, flushed,
// renamed). False, with "Cannot create file <path>: <reason>" in Error, when it
// cannot be written; the file is then as it was.
bool ReplaceTextFile(const std::string& path, std::string_view text, std::string* error);

// Writes Text to Path only when nothing of that name exists, never replacing a
// file that appears meanwhile. Failed carries the reason as ReplaceTextFile does.
platform::CreateFileResult CreateTextFile(const std::string& path, std::string_view text, std::string* error);

}  // namespace tw
