#pragma once

#include <sys/types.h>

#include <string>

namespace tw::platform {

// The process's file-creation mask, read without changing it: umask() tells it
// only by setting it, which would race other threads making files meanwhile.
mode_t creationMask();

// The permissions a file the person saves under Path gets (an export, a printed
// PDF, a saved report), as any desktop program's: those of the file it replaces,
// else 0666 less the creation mask. The suite's private files keep modes of their own.
mode_t savedFileMode(const std::string& path);

}  // namespace tw::platform
