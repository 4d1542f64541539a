/*
 * Builds the operating system's description line from the os-release text and uname's kernel
 * release. readOsRelease reads the first os-release file that opens, OsReleaseField finds one
 * KEY=value line and unquotes its value, and OsVersionText chooses the name and appends the kernel
 * release.
 */
#include "lib/os_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include "lib/strings.h"

namespace tw {
namespace {

// Undoes the shell-style quoting os-release allows: "...", '...' and backslash
// escapes inside double quotes.
std::string unquote(std::string_view value) {
    // Inside single quotes everything is literal: no escapes are processed.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    // Values without matching quotes are returned unchanged.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string result;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash makes the next character literal: "a\"b" gives a"b. A backslash right before
        // the closing quote is kept as itself.
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        result.push_back(value[i]);
    }
    return result;
}

std::string readOsRelease() {
    // /etc/os-release is preferred; /usr/lib/os-release is read only when the first cannot be
    // opened.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        if (!file) continue;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // When neither file opens the text is empty, and OsVersionText falls back to "Linux".
    return {};
}

}  // namespace

std::string OsReleaseField(std::string_view osRelease, std::string_view field) {
    std::istringstream lines{std::string(osRelease)};
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed = Trim(line);
        const size_t equals = trimmed.find('=');
        // Blank lines, comment lines and lines without '=' are skipped.
        if (trimmed.empty() || trimmed[0] == '#' || equals == std::string::npos) continue;
        // The whole text before '=' must equal the field, so NAME does not match PRETTY_NAME; the
        // first matching line wins.
        if (trimmed.compare(0, equals, field) == 0) return unquote(trimmed.substr(equals + 1));
    }
    return {};
}

std::string OsVersionText(std::string_view osRelease, std::string_view kernelRelease) {
    std::string name = OsReleaseField(osRelease, "PRETTY_NAME");
    if (name.empty())
        name = Trim(OsReleaseField(osRelease, "NAME") + " " + OsReleaseField(osRelease, "VERSION"));
    if (name.empty()) name = "Linux";
    if (!kernelRelease.empty()) name += " (Kernel: " + std::string(kernelRelease) + ")";
    return name;
}

std::string GetOsVersionText() {
    utsname system{};
    // If uname fails, the release is empty and no kernel part is added.
    const std::string release = uname(&system) == 0 ? system.release : "";
    return OsVersionText(readOsRelease(), release);
}

}  // namespace tw
