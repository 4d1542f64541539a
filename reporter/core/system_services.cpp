/*
 * Answers whether a systemd unit file for a service exists on the local machine. ServiceExists
 * refuses a non-empty machine and any name that plainName rejects. It then looks for name plus
 * ".service", case-blind, in each folder that unitFolders gives, and stops at the first match.
 */
#include "reporter/core/system_services.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "lib/files.h"

namespace tw {
namespace {

constexpr size_t kMaxServiceName = 256;

std::vector<std::string> unitFolders() {
    const std::vector<std::string> usual = {"/etc/systemd/system", "/run/systemd/system",
                                            "/usr/local/lib/systemd/system", "/usr/lib/systemd/system",
                                            "/lib/systemd/system"};
    const char* path = std::getenv("SYSTEMD_UNIT_PATH");
    // An unset or empty variable means the usual folders alone.
    if (!path || !*path) return usual;
    std::vector<std::string> folders;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // Empty entries, such as those from "a::b" or a leading colon, are dropped.
        if (!folder.empty()) folders.emplace_back(folder);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    // A trailing colon adds the usual folders after the listed ones: "/a:" gives /a followed by
    // all five.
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

}  // namespace

bool ServiceExists(std::string_view machine, std::string_view serviceName) {
    if (!machine.empty() || !plainName(serviceName)) return false;
    const std::string unitName = std::string(serviceName) + ".service";
    for (const std::string& folder : unitFolders()) {
        if (FindFileCaseBlind(AddTrailingBackslash(folder), unitName)) return true;
    }
    return false;
}

}  // namespace tw
