/*
 * Reads a whole text file through one descriptor that is checked before and during reading, and
 * writes text by handing its pieces to platform::replaceFile. Both report failure through their
 * result and an optional out-parameter.
 */
#include "lib/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/unique_fd.h"

namespace tw {

std::optional<std::string> ReadFileText(const std::string& path, std::uintmax_t maxSize, int* error) {
    // Every failure path goes through here, so Error is written only when nothing is returned.
    const auto fail = [&](int code) -> std::optional<std::string> {
        if (error != nullptr) *error = code;
        return std::nullopt;
    };
    // Non-blocking, so that a pipe put where a file belongs cannot hold the reader.
    const platform::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return fail(errno);
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) return fail(errno);
    // Pipes and devices are refused with EISDIR as well, so the size check below sees only a
    // regular file's size.
    if (!S_ISREG(info.st_mode)) return fail(EISDIR);
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize) return fail(EFBIG);

    std::string text;
    // The size is only a starting capacity; the loop reads until end of file, whatever the size is
    // by then.
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A read cut short by a signal is simply retried.
            if (errno == EINTR) continue;
            return fail(errno);
        }
        // A file that grows while it is read still keeps to the limit.
        if (text.size() + static_cast<size_t>(got) > maxSize) return fail(EFBIG);
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

bool WriteFileText(const std::string& path, std::string_view text, mode_t mode, std::string* error) {
    // The single text becomes a one-element span, so both overloads share one write path.
    return WriteFileText(path, std::span<const std::string_view>(&text, 1), mode, error);
}

bool WriteFileText(const std::string& path, std::span<const std::string_view> parts, mode_t mode,
                   std::string* error) {
    std::string reason;
    // Success is judged only by the returned descriptor being valid; the reason goes to Error only
    // on failure.
    const platform::UniqueFd fd(platform::replaceFile(path, parts, mode, &reason));
    if (fd.valid()) return true;
    if (error != nullptr) *error = reason;
    return false;
}

}  // namespace tw
