/*
 * Works out user and program folders from environment variables, the password entry and
 * /proc/self/exe. Every result goes through withoutTrailingSlashes, and an empty string means the
 * folder is unknown. underHome combines an XDG variable with a fallback under homeFolder.
 * installationFolderOf steps up one level from a folder named Addins, whatever its case.
 */
#include "platform/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tw::platform {
namespace {

// The XDG rules ignore relative values: a relative path would silently depend on
// the current folder.
std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string underHome(const char* xdgVariable, const char* fallback) {
    std::string path = absoluteEnv(xdgVariable);
    // homeFolder already strips its slashes; only the XDG value needs it here.
    if (!path.empty()) return withoutTrailingSlashes(path);
    const std::string home = homeFolder();
    if (home.empty()) return {};
    // A home of "/" gives "/.config" rather than "//.config".
    return (home == "/" ? std::string() : home) + "/" + fallback;
}

}  // namespace

std::string homeFolder() {
    std::string home = absoluteEnv("HOME");
    if (home.empty()) {
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf returns -1 when there is no set limit, so 16384 bytes are used instead.
        std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // The entry is used only when it was found and its folder is absolute; otherwise home
        // stays empty.
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/') {
            home = found->pw_dir;
        }
    }
    return withoutTrailingSlashes(home);
}

std::string userDataHome() {
    return underHome("XDG_DATA_HOME", ".local/share");
}

std::string userConfigHome() {
    return underHome("XDG_CONFIG_HOME", ".config");
}

std::string tempFolder() {
    std::string path = absoluteEnv("TMPDIR");
    return path.empty() ? std::string("/tmp") : withoutTrailingSlashes(path);
}

std::string programFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link the result is empty, and installationFolder passes that on.
    if (error) return {};
    return withoutTrailingSlashes(exe.parent_path().string());
}

std::string installationFolderOf(const std::string& programFolder) {
    const size_t slash = programFolder.rfind('/');
    // A path with no slash, or one whose only slash is the first character such as "/Addins",
    // comes back unchanged.
    if (slash == std::string::npos || slash == 0) return programFolder;
    std::string name = programFolder.substr(slash + 1);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The comparison ignores case: "/opt/tw/AddIns" gives "/opt/tw", while "/opt/tw/bin" stays as
    // it is.
    return name == "addins" ? programFolder.substr(0, slash) : programFolder;
}

std::string installationFolder() {
    const std::string folder = programFolder();
    return folder.empty() ? folder : installationFolderOf(folder);
}

}  // namespace tw::platform
