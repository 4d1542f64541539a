/*
 * Finds and checks the per-user runtime folder. chosenPath picks the path from the environment,
 * and openPrivateFolder creates it if missing, opens it without following links and checks its
 * owner and mode. It returns an open descriptor only when every check passes. runtimeFolder runs
 * the same steps but keeps only the path.
 */
#include "platform/runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/unique_fd.h"

namespace tw::platform {
namespace {

std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset or relative value counts as empty, so the next choice is tried.
    if (value == nullptr || value[0] != '/') return {};
    std::string path = value;
    // "/run/user/1000//" becomes "/run/user/1000", while "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string chosenPath() {
    std::string path = absoluteEnv("TIDEWELL_RUNTIME_DIR");
    if (!path.empty()) return path;
    path = absoluteEnv("XDG_RUNTIME_DIR");
    // An XDG_RUNTIME_DIR of "/" gives "/tidewell" rather than "//tidewell".
    if (!path.empty()) return (path == "/" ? std::string() : path) + "/tidewell";
    // The effective uid in the name keeps users apart in the shared /tmp.
    return "/tmp/tidewell-" + std::to_string(geteuid());
}

int fail(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
    return -1;
}

}  // namespace

int openPrivateFolder(const std::string& path, std::string* error) {
    // An existing entry (EEXIST) is not an error here. The open and checks below decide whether it
    // is usable.
    if (mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return fail(error, "Cannot create the folder \"" + path + "\": " + std::strerror(errno));
    }
    // O_NOFOLLOW refuses a symbolic link put in place of the folder; the checks
    // then apply to exactly the folder we keep open.
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        return fail(error, "Cannot open the folder \"" + path +
                               "\" (it must be a folder, not a link): " + std::strerror(errno));
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0)
        return fail(error, "Cannot examine \"" + path + "\": " + std::strerror(errno));
    if (info.st_uid != geteuid()) return fail(error, "The folder \"" + path + "\" belongs to another user");
    // Any group or other permission bit fails: 0750 is refused, 0700 passes.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return fail(error, "The folder \"" + path + "\" is open to other users (its mode must be 0700)");
    }
    // Hands the descriptor to the caller. On every earlier return the UniqueFd closes it.
    return fd.release();
}

int openRuntimeFolder(std::string* path, std::string* error) {
    const std::string chosen = chosenPath();
    if (path != nullptr) *path = chosen;
    return openPrivateFolder(chosen, error);
}

std::string runtimeFolder(std::string* error) {
    std::string path;
    const UniqueFd fd(openRuntimeFolder(&path, error));
    // The descriptor closes on return; the path is returned only when the checks passed.
    return fd.valid() ? path : std::string();
}

}  // namespace tw::platform
