#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace tw::platform {

// A lock shared by every process of the user, named like a Windows mutex: the
// programs use one to keep a single running instance. It is an exclusive flock on
// <runtime folder>/<name>.lock; the kernel releases it when its holder ends, however
// it ends, and a started program never inherits it.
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

    NamedMutex(NamedMutex&&) = default;
    NamedMutex& operator=(NamedMutex&&) = default;

  private:
    explicit NamedMutex(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;  // closing it releases the lock
};

}  // namespace tw::platform
