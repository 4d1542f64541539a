#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace tw::platform {

// A lock shared by every process of the user, named like a Windows mutex: the
// programs use one to keep a single running instance. The kernel releases it when
// its holder ends, however it ends, and a started program never inherits it.
//
// It is held twice: as a name in the kernel's abstract socket namespace, which no
// removal of files can take away (the runtime folder may be cleared while its
// holder runs), and as an exclusive flock on <runtime folder>/<name>.lock, which
// still holds should another user have taken the abstract name first. The
// abstract name is made from the user, the runtime folder's path and the lock's
// name, so programs with another runtime folder do not meet.
class NamedMutex {
  public:
    enum class Failure {
        heldElsewhere,  // another holder, in this or another process, has it
        error,          // bad name or no usable runtime folder
    };

    // Takes the lock without waiting. A name is 1 to 200 characters without '/',
    // NUL or a leading '.'.
    static std::optional<NamedMutex> acquire(std::string_view name, Failure* failure = nullptr,
                                             std::string* error = nullptr);
    // Whether a process of this user holds the lock, found without taking it.
    static bool isHeld(std::string_view name);

    NamedMutex(NamedMutex&&) = default;
    NamedMutex& operator=(NamedMutex&&) = default;

  private:
    NamedMutex(UniqueFd file, UniqueFd name) : file_(std::move(file)), name_(std::move(name)) {}
    UniqueFd file_;  // closing them releases the lock
    UniqueFd name_;
};

}  // namespace tw::platform
