/*
 * Works out permissions for user-saved files. It reads the creation mask from /proc/self/status,
 * falling back to 022, and savedFileMode either copies an existing file's bits or applies that
 * mask to 0666.
 */
#include "platform/saved_file_mode.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace tw::platform {
namespace {

// The mask a process has unless it was given another.
constexpr mode_t kUsualMask = 022;

}  // namespace

mode_t creationMask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Parsed as octal, so "Umask:\t0027" gives 027.
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return kUsualMask;
}

mode_t savedFileMode(const std::string& path) {
    struct stat existing {};
    // The & 0777 keeps only the permission bits. Otherwise a mask of 022 gives 0644.
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 0777;
    return 0666 & ~creationMask();
}

}  // namespace tw::platform
