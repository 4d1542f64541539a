#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>

namespace tw::platform {

// Writes all of Text to Fd, going on after a short write or an interruption.
bool writeAll(int fd, std::string_view text);

// Replaces the file at Path with Text: a temporary file in the same folder is
// written, flushed to disk and renamed over Path, so a reader sees the old content
// or the new, never a part. The new file gets Mode. Returns the open descriptor of
// the new file (the caller closes it), or -1 with the reason in Error; Path is then
// left as it was and no temporary file remains. Temporary files of Path that a
// writer killed halfway left behind (".name.tw-XXXXXX", held by no writer and not
// brand new) are removed first; so does createFileOnce.
int replaceFile(const std::string& path, std::string_view text, mode_t mode, std::string* error);
// The same for a text given in pieces, written one after another.
int replaceFile(const std::string& path, std::span<const std::string_view> parts, mode_t mode,
                std::string* error);

enum class CreateFileResult { Created, AlreadyThere, Failed };

// Writes Text to a new file at Path, complete or not at all, and only when no
// entry of that name exists: one that appears meanwhile is never replaced. Failed
// carries the reason in Error; no temporary file remains.
CreateFileResult createFileOnce(const std::string& path, std::string_view text, mode_t mode,
                                std::string* error);

}  // namespace tw::platform
