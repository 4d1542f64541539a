#include "platform/bus_registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/bus_wire.h"
#include "platform/folder_entries.h"
#include "platform/unique_fd.h"

namespace tw::platform {
namespace {

constexpr WindowHandle kFirstHandle = 0x10000;
constexpr std::size_t kMaxInfoFileSize = 8192;
constexpr std::size_t kMaxRegistrySize = 4 * 1024 * 1024;

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<std::string> readSmallFile(int dirFd, const std::string& name, std::size_t limit) {
    const UniqueFd fd(openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) return text;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > limit) return std::nullopt;
    }
}

bool writeFileAtomically(int dirFd, const std::string& name, std::string_view content, std::string* error) {
    const std::string temporary = name + ".tmp";
    bool written = false;
    {
        const UniqueFd fd(
            openat(dirFd, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.valid()) {
            std::size_t done = 0;
            while (done < content.size()) {
                const ssize_t count = write(fd.get(), content.data() + done, content.size() - done);
                if (count < 0 && errno == EINTR) continue;
                if (count <= 0) break;
                done += static_cast<std::size_t>(count);
            }
            written = done == content.size() && fsync(fd.get()) == 0;
        }
    }
    if (written && renameat(dirFd, temporary.c_str(), dirFd, name.c_str()) == 0) return true;
    if (error != nullptr) *error = "Cannot write the bus file \"" + name + "\": " + std::strerror(errno);
    unlinkat(dirFd, temporary.c_str(), 0);
    return false;
}

// Holds registry.lock for one change of the shared files.
class RegistryLock {
  public:
    explicit RegistryLock(int dirFd)
        : fd_(openat(dirFd, "registry.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        if (!fd_.valid()) return;
        int result;
        do {
            result = flock(fd_.get(), LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) fd_.reset();
    }
    bool held() const { return fd_.valid(); }

  private:
    UniqueFd fd_;  // closing it releases the lock
};

// Class and caption are kept one per line: a backslash, CR or LF in them is escaped.
std::string escapeLine(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescapeLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::string infoFileName(WindowHandle handle) {
    return std::to_string(handle) + ".win";
}

std::optional<WindowInfo> parseInfo(WindowHandle handle, std::string_view text) {
    WindowInfo info;
    info.handle = handle;
    std::istringstream lines{std::string(text)};
    std::string line;
    int fields = 0;
    while (std::getline(lines, line)) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, blank);
        const std::string_view value = std::string_view(line).substr(blank + 1);
        if (key == "pid") {
            const auto pid = parseNumber<pid_t>(value);
            if (!pid) return std::nullopt;
            info.pid = *pid;
        } else if (key == "class" || key == "caption") {
            auto unescaped = unescapeLine(value);
            if (!unescaped) return std::nullopt;
            (key == "class" ? info.className : info.caption) = std::move(*unescaped);
        } else {
            return std::nullopt;
        }
        ++fields;
    }
    if (fields != 3) return std::nullopt;
    return info;
}

}  // namespace

std::string socketFileName(WindowHandle handle) {
    return std::to_string(handle) + ".sock";
}

std::string foldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::optional<WindowHandle> BusRegistry::allocateHandle(std::string* error) {
    const RegistryLock lock(dirFd_);
    if (!lock.held()) {
        if (error != nullptr) *error = std::string("Cannot lock the bus registry: ") + std::strerror(errno);
        return std::nullopt;
    }
    WindowHandle handle = kFirstHandle;
    if (const auto text = readSmallFile(dirFd_, "handles", 64)) {
        const auto stored = parseNumber<WindowHandle>(std::string_view(*text).substr(0, text->find('\n')));
        if (!stored) {
            if (error != nullptr) *error = "The bus file \"handles\" is damaged";
            return std::nullopt;
        }
        handle = *stored;
    }
    if (handle < kFirstHandle) handle = kFirstHandle;  // also steps over 0 and HWND_BROADCAST after a wrap
    const WindowHandle next = handle == UINT32_MAX ? kFirstHandle : handle + 1;
    if (!writeFileAtomically(dirFd_, "handles", std::to_string(next) + "\n", error)) return std::nullopt;
    return handle;
}

std::optional<BusRegistry::Numbers> BusRegistry::readMessages(std::string* error) const {
    Numbers numbers;
    const auto text = readSmallFile(dirFd_, "messages", kMaxRegistrySize);
    if (!text) {
        if (errno == ENOENT) return numbers;
        if (error != nullptr) *error = "Cannot read the bus file \"messages\"";
        return std::nullopt;
    }
    std::istringstream lines(*text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::size_t blank = line.find(' ');
        const auto number =
            blank == std::string::npos ? std::nullopt : parseNumber<std::uint32_t>(line.substr(0, blank));
        const std::string name = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (!number || *number < kFirstRegisteredMessage || *number > kLastRegisteredMessage ||
            !validMessageName(name)) {
            if (error != nullptr) {
                *error = "The bus file \"messages\" is damaged at line " + std::to_string(lineNumber);
            }
            return std::nullopt;
        }
        numbers.emplace_back(*number, name);
    }
    return numbers;
}

void BusRegistry::remember(const Numbers& numbers) {
    std::lock_guard guard(cacheMutex_);
    for (const auto& [number, name] : numbers) {
        numbersByName_.emplace(foldCase(name), number);
        namesByNumber_.emplace(number, name);
    }
}

std::uint32_t BusRegistry::registerMessage(std::string_view name, std::string* error) {
    if (!validMessageName(name)) {
        if (error != nullptr) *error = "Invalid message name \"" + std::string(name) + "\"";
        return 0;
    }
    const std::string key = foldCase(name);
    {
        std::lock_guard guard(cacheMutex_);
        const auto known = numbersByName_.find(key);
        if (known != numbersByName_.end()) return known->second;
    }
    const RegistryLock lock(dirFd_);
    if (!lock.held()) {
        if (error != nullptr) *error = std::string("Cannot lock the bus registry: ") + std::strerror(errno);
        return 0;
    }
    auto numbers = readMessages(error);
    if (!numbers) return 0;  // a damaged registry is left for a person to look at
    std::uint32_t found = 0;
    std::uint32_t highest = kFirstRegisteredMessage - 1;
    for (const auto& [number, known] : *numbers) {
        if (foldCase(known) == key) found = number;
        highest = std::max(highest, number);
    }
    if (found == 0) {
        if (highest == kLastRegisteredMessage) {
            if (error != nullptr) *error = "No message numbers are left for \"" + std::string(name) + "\"";
            return 0;
        }
        found = highest + 1;
        numbers->emplace_back(found, std::string(name));
        std::string text;
        for (const auto& [number, known] : *numbers)
            text += std::to_string(number) + " " + known + "\n";
        if (!writeFileAtomically(dirFd_, "messages", text, error)) return 0;
    }
    remember(*numbers);
    return found;
}

std::string BusRegistry::messageName(std::uint32_t number) {
    if (number < kFirstRegisteredMessage || number > kLastRegisteredMessage) return {};
    {
        std::lock_guard guard(cacheMutex_);
        const auto known = namesByNumber_.find(number);
        if (known != namesByNumber_.end()) return known->second;
    }
    const auto numbers = readMessages(nullptr);
    if (!numbers) return {};
    remember(*numbers);
    std::lock_guard guard(cacheMutex_);
    const auto known = namesByNumber_.find(number);
    return known == namesByNumber_.end() ? std::string() : known->second;
}

bool BusRegistry::publishWindow(const WindowInfo& info, std::string* error) {
    const std::string text = "pid " + std::to_string(info.pid) + "\nclass " + escapeLine(info.className) +
                             "\ncaption " + escapeLine(info.caption) + "\n";
    return writeFileAtomically(dirFd_, infoFileName(info.handle), text, error);
}

void BusRegistry::withdrawWindow(WindowHandle handle) {
    unlinkat(dirFd_, infoFileName(handle).c_str(), 0);
}

std::vector<WindowInfo> BusRegistry::listWindows() const {
    std::vector<WindowInfo> windows;
    for (const std::string& name : folderEntryNames(dirFd_)) {
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".win") != 0) continue;
        const auto handle = parseNumber<WindowHandle>(std::string_view(name).substr(0, name.size() - 4));
        if (!handle) continue;
        const auto text = readSmallFile(dirFd_, name, kMaxInfoFileSize);
        if (!text) continue;  // withdrawn meanwhile
        if (auto info = parseInfo(*handle, *text)) windows.push_back(std::move(*info));
    }
    return windows;
}

}  // namespace tw::platform
