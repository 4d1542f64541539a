/*
 * Wraps the library's whole-file writers with one file mode and one error text, "Cannot create
 * file <path>: <reason>", set only on failure.
 */
#include "console/settingsdoc/text_file.h"

#include "lib/file_text.h"

namespace tw {
namespace {

// Readable by the user's other programs, written only by the user.
constexpr mode_t kFileMode = 0644;

// A null Error means the caller wants no message.
void setError(std::string* error, const std::string& path, std::string_view reason) {
    if (error != nullptr) *error = "Cannot create file " + path + ": " + std::string(reason);
}

}  // namespace

bool ReplaceTextFile(const std::string& path, std::string_view text, std::string* error) {
    std::string reason;
    if (WriteFileText(path, text, kFileMode, &reason)) return true;
    setError(error, path, reason);
    return false;
}

platform::CreateFileResult CreateTextFile(const std::string& path, std::string_view text,
                                          std::string* error) {
    std::string reason;
    const platform::CreateFileResult result = platform::createFileOnce(path, text, kFileMode, &reason);
    // Only Failed sets Error. Every other result leaves it as it was.
    if (result == platform::CreateFileResult::Failed) setError(error, path, reason);
    return result;
}

}  // namespace tw
