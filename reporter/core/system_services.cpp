#include "reporter/core/system_services.h"

#include <dirent.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lib/strings.h"

namespace tw {
namespace {

constexpr size_t kMaxServiceName = 256;

std::vector<std::string> unitFolders() {
    const std::vector<std::string> usual = {"/etc/systemd/system", "/run/systemd/system",
                                            "/usr/local/lib/systemd/system", "/usr/lib/systemd/system",
                                            "/lib/systemd/system"};
    const char* path = std::getenv("SYSTEMD_UNIT_PATH");
    if (!path || !*path) return usual;
    std::vector<std::string> folders;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) folders.emplace_back(folder);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    if (std::string_view(path).back() == ':') folders.insert(folders.end(), usual.begin(), usual.end());
    return folders;
}

bool plainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxServiceName) return false;
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && std::string_view("-_.@:\\").find(c) == std::string_view::npos) return false;
    }
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool folderHolds(const std::string& folder, const std::string& unitName) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        if (SameText(entry->d_name, unitName)) return true;
    }
    return false;
}

}  // namespace

bool ServiceExists(std::string_view machine, std::string_view serviceName) {
    if (!machine.empty() || !plainName(serviceName)) return false;
    const std::string unitName = std::string(serviceName) + ".service";
    for (const std::string& folder : unitFolders()) {
        if (folderHolds(folder, unitName)) return true;
    }
    return false;
}

}  // namespace tw
