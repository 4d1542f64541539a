#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime_folder.h"

namespace tw::platform {
namespace {

bool validName(std::string_view name) {
    return !name.empty() && name.size() <= 200 && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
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
    const UniqueFd folder(openRuntimeFolder(nullptr, &folderError));
    if (!folder.valid()) return fail(Failure::error, folderError);

    const std::string file = std::string(name) + ".lock";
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
    return NamedMutex(std::move(fd));
}

}  // namespace tw::platform
