/*
 * Lists the running processes from /proc, one comma-joined line each. processNumbers gathers the
 * all-digit folder names in ascending order. For each one, ListProcesses stats the folder to find
 * its owner, reads the exe link for the program path and falls back to the comm file for the name,
 * then looks up the account. Every field goes through OneLine before it is joined. The abort flag
 * is checked before each process.
 */
#include "reporter/sysnote/core/process_list.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

namespace tw {
namespace {

std::vector<long> processNumbers(bool& ok) {
    std::vector<long> numbers;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    ok = proc != nullptr;
    if (!ok) return numbers;
    // readdir returns entries in no fixed order, so the sort below is what gives process-number
    // order.
    while (const dirent* entry = readdir(proc.get())) {
        const std::string name = entry->d_name;
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        numbers.push_back(std::stol(name));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string programPath(const std::string& folder) {
    std::array<char, 4096> buffer{};
    // readlink writes no terminator, so the string takes exactly Length bytes; a link that cannot
    // be read gives an empty path.
    const ssize_t length = readlink((folder + "exe").c_str(), buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string commandName(const std::string& folder) {
    std::ifstream in(folder + "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::string accountName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    // A uid with no passwd entry, or a failed lookup, gives the number as text, for example
    // "1001".
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return std::to_string(uid);
}

}  // namespace

std::string OneLine(std::string text) {
    // Only bytes below 0x20 and 0x7F change; "a\nb" becomes "a?b", and bytes from 0x80 up stay, so
    // UTF-8 survives.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

bool ListProcesses(std::vector<std::string>& list, const std::atomic<bool>& abort) {
    bool ok = false;
    for (long number : processNumbers(ok)) {
        if (abort) return false;
        const std::string folder = "/proc/" + std::to_string(number) + "/";
        struct stat owner {};
        // A process that ended meanwhile is passed over.
        if (stat(folder.c_str(), &owner) != 0) continue;
        std::string path = programPath(folder);
        // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the
        // name.
        std::string name = path.empty() ? commandName(folder) : path.substr(path.rfind('/') + 1);
        if (name.empty()) continue;
        list.push_back(OneLine(name) + "," + OneLine(path) + "," + OneLine(accountName(owner.st_uid)));
    }
    // Processes that were passed over do not make this false; it only reports whether /proc could
    // be opened.
    return ok;
}

}  // namespace tw
