/*
 * Reads the host name and the effective user's logon name through POSIX calls, giving empty text
 * on any failure.
 */
#include "lib/system.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "lib/strings.h"

namespace tw {

std::string GetLocalComputerName() {
    // Passing one byte less than the buffer keeps a terminating NUL even when gethostname
    // truncates.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string GetLocalUserName() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_name == nullptr) {
        return {};
    }
    return Trim(found->pw_name);
}

}  // namespace tw
