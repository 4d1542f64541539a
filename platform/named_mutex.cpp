/*
 * Provides a per-user named lock across processes by taking two holds in order. The first is a
 * bound abstract socket name derived from the runtime folder and the lock name. The second is an
 * exclusive, non-blocking flock on <name>.lock inside the runtime folder. The socket name shows
 * whether a process of this user holds the lock, and the flock decides when the name cannot tell,
 * for example when another user's socket has it. NamedMutex keeps both descriptors, while isHeld
 * looks only at the socket name.
 */
#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/abstract_name.h"
#include "platform/debug_sink.h"
#include "platform/runtime_folder.h"

namespace tw::platform {
namespace {

// A name must be 1 to 200 bytes with no leading dot, slash or NUL, so the lock file lies directly
// in the runtime folder and is never ., .. or hidden.
bool validName(std::string_view name) {
    return !name.empty() && name.size() <= 200 && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// "tidewell-lock-<uid>-<hash of the runtime folder's path and the name>": short
// enough for a socket address whatever the two are.
std::string abstractLockName(const std::string& runtimePath, std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    const auto mix = [&hash](std::string_view text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    mix(runtimePath);
    // The NUL between path and name keeps pairs such as ("ab", "c") and ("a", "bc") from hashing
    // alike.
    mix(std::string_view("\0", 1));
    mix(name);
    // The longest result is the 14-byte prefix, up to 10 uid digits, a dash and 16 hex digits, 41
    // bytes in all, well within the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "tidewell-lock-%u-%016llx", static_cast<unsigned>(geteuid()),
                  static_cast<unsigned long long>(hash));
    return text;
}

// Binds the abstract name: the socket, or an empty one when another user holds the
// name (the flock then decides alone). Held is set when a process of this user has it.
UniqueFd takeAbstractName(const std::string& name, bool& held) {
    held = false;
    // Makes up to three binds. Only EADDRINUSE leads to asking who holds the name; any other bind
    // failure returns an empty descriptor with Held false, leaving the decision to the flock.
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueFd fd(bindAbstractName(name));
        if (fd.valid() || errno != EADDRINUSE) return fd;
        switch (abstractNameHolder(name)) {
            case AbstractNameHolder::nobody:
                // No holder was found, so the bind is tried again.
                continue;  // its holder ended just now
            case AbstractNameHolder::otherUser:
                debugOut("[LOCK] Another user holds the name of the lock " + name +
                         ": the lock file decides");
                return {};
            case AbstractNameHolder::thisUser:
            // A holder that cannot be identified is treated like one of this user's, so the lock
            // counts as held.
            case AbstractNameHolder::unknown:
                held = true;
                return {};
        }
    }
    // After three attempts that each found no holder, the result is an empty token with Held
    // false.
    return {};
}

}  // namespace

std::optional<NamedMutex> NamedMutex::acquire(std::string_view name, Failure* failure, std::string* error) {
    auto fail = [&](Failure kind, std::string text) -> std::optional<NamedMutex> {
        if (failure != nullptr) *failure = kind;
        if (error != nullptr) *error = std::move(text);
        return std::nullopt;
    };
    if (!validName(name)) return fail(Failure::error, "Invalid lock name \"" + std::string(name) + "\"");
    std::string folderError;
    std::string runtimePath;
    const UniqueFd folder(openRuntimeFolder(&runtimePath, &folderError));
    if (!folder.valid()) return fail(Failure::error, folderError);

    const std::string file = std::string(name) + ".lock";
    bool held = false;
    UniqueFd token = takeAbstractName(abstractLockName(runtimePath, name), held);
    // If this user's process (or an unknown holder) has the name, the lock is reported held
    // without opening the file.
    if (held) return fail(Failure::heldElsewhere, "The lock \"" + file + "\" is held");

    // The file is opened relative to the runtime folder's descriptor; O_NOFOLLOW refuses a
    // symbolic link at its name, and a new file gets mode 0600.
    UniqueFd fd(openat(folder.get(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return fail(Failure::error, "Cannot open the lock \"" + file + "\": " + std::strerror(errno));
    int result;
    do {
        result = flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (errno == EWOULDBLOCK) return fail(Failure::heldElsewhere, "The lock \"" + file + "\" is held");
        return fail(Failure::error, "Cannot take the lock \"" + file + "\": " + std::strerror(errno));
    }
    // The token is kept together with the file lock, so the abstract name stays bound as long as
    // the mutex lives.
    return NamedMutex(std::move(fd), std::move(token));
}

bool NamedMutex::isHeld(std::string_view name) {
    if (!validName(name)) return false;
    std::string runtimePath;
    const UniqueFd folder(openRuntimeFolder(&runtimePath, nullptr));
    if (!folder.valid()) return false;
    // Consults only the socket name and counts only a holder of this user; an invalid name or an
    // unusable runtime folder reads as not held.
    return abstractNameHolder(abstractLockName(runtimePath, name)) == AbstractNameHolder::thisUser;
}

}  // namespace tw::platform
