/*
 * Keeps the shared files of the bus folder: a counter of window handles, an append-only table of
 * registered message names, and one info file per published window. Changes to the shared files
 * are made while an exclusive flock on registry.lock is held, and single files are replaced by
 * writing a temporary and renaming it. The message table is read in steps: refreshTable remembers
 * the file's device, inode and how many bytes were parsed, so later calls read only new complete
 * lines, and it starts over when the file is replaced or shrinks. Names are matched case-folded
 * and cached in both directions, and restoreNames writes cached names back into a table that lost
 * them.
 */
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
#include <utility>

#include "platform/bus_wire.h"
#include "platform/folder_entries.h"
#include "platform/unique_fd.h"

namespace tw::platform {
namespace {

// Handles below this are never handed out; allocateHandle raises a smaller stored value to it.
constexpr WindowHandle kFirstHandle = 0x10000;
// A .win file larger than this is skipped by listWindows as unreadable.
constexpr std::size_t kMaxInfoFileSize = 8192;
// The whole messages file, not just its unread part, is checked against this in readTable.
constexpr std::size_t kMaxRegistrySize = 4 * 1024 * 1024;

// The whole text must be the number: "12a", " 12" and "" all give nothing, as does a value that
// overflows T.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Nothing when the file is missing, is a symlink (O_NOFOLLOW), fails to read, or grows past limit
// bytes; exactly limit bytes are still accepted.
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

// Written whole and renamed into place, so a reader sees the old file or the new one.
// Not flushed to disk: the bus files describe running programs, which a crash of the
// machine ends as well, and the runtime folder is usually in memory anyway.
bool writeFileAtomically(int dirFd, const std::string& name, std::string_view content, std::string* error) {
    // The temporary sits in the same folder, so renameat replaces the target within one
    // filesystem.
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
                // A zero-byte write or any error other than EINTR ends the loop short, which
                // leaves written false.
                if (count <= 0) break;
                done += static_cast<std::size_t>(count);
            }
            written = done == content.size();
        }
    }
    if (written && renameat(dirFd, temporary.c_str(), dirFd, name.c_str()) == 0) return true;
    // errno here comes from whichever of openat, write or renameat failed last.
    if (error != nullptr) *error = "Cannot write the bus file \"" + name + "\": " + std::strerror(errno);
    unlinkat(dirFd, temporary.c_str(), 0);
    return false;
}

// Holds registry.lock for one change of the shared files.
class RegistryLock {
  public:
    // The lock file is made if missing; failing to open or lock it leaves fd_ empty, so held()
    // reports false. Each caller keeps the lock as a const local, so it covers the rest of that
    // method.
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

// Reverses escapeLine: "a\\nb" becomes a, LF, b. A trailing lone backslash or any other escaped
// character marks the line as damaged.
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

// Each line is split at its first blank, so a caption may itself contain blanks. An empty line, an
// unknown key or a bad value rejects the file. Three lines are required; a repeated key counts
// again, and its later value wins.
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

// Handle 65536 gives "65536.sock"; infoFileName below gives "65536.win" for the same handle.
std::string socketFileName(WindowHandle handle) {
    return std::to_string(handle) + ".sock";
}

std::string infoFileName(WindowHandle handle) {
    return std::to_string(handle) + ".win";
}

// Only ASCII A to Z are folded; other bytes, including those of UTF-8 letters, must match exactly.
std::string foldCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The handles file holds the next free handle: a file reading "65540" returns 65540 and stores
// 65541. Without the file, counting starts at kFirstHandle. Only the first line is read, and a
// damaged value fails rather than reusing handles. UINT32_MAX is still returned, and the stored
// value then wraps to kFirstHandle.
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

// Moves the counter past handle so that allocateHandle will not give it out again. A stored value
// already greater is left alone; otherwise, and also when the file is missing or unreadable,
// handle + 1 is stored, so 65545 with 65541 stored writes 65546.
bool BusRegistry::reserveHandle(WindowHandle handle, std::string* error) {
    const RegistryLock lock(dirFd_);
    if (!lock.held()) {
        if (error != nullptr) *error = std::string("Cannot lock the bus registry: ") + std::strerror(errno);
        return false;
    }
    if (const auto text = readSmallFile(dirFd_, "handles", 64)) {
        const auto stored = parseNumber<WindowHandle>(std::string_view(*text).substr(0, text->find('\n')));
        if (stored && *stored > handle) return true;
    }
    const WindowHandle next = handle == UINT32_MAX ? kFirstHandle : handle + 1;
    return writeFileAtomically(dirFd_, "handles", std::to_string(next) + "\n", error);
}

// Expects a key already passed through foldCase; callers hold cacheMutex_.
std::optional<std::uint32_t> BusRegistry::knownNumber(const std::string& folded) const {
    const auto known = numbersByName_.find(folded);
    if (known == numbersByName_.end()) return std::nullopt;
    return known->second;
}

// The first pairing wins: a name or number already cached is ignored, which keeps both maps
// one-to-one.
void BusRegistry::learn(std::uint32_t number, std::string name) {
    std::string key = foldCase(name);
    if (numbersByName_.count(key) != 0 || namesByNumber_.count(number) != 0) return;
    numbersByName_.emplace(std::move(key), number);
    namesByNumber_.emplace(number, std::move(name));
    highestKnown_ = std::max(highestKnown_, number);
}

// Takes in the complete lines of the table past what was read before.
bool BusRegistry::readTable(int fd, off_t size, std::string* error) {
    if (size > static_cast<off_t>(kMaxRegistrySize)) {
        if (error != nullptr) *error = "The bus file \"messages\" is too large";
        return false;
    }
    // Only bytes past tableParsed_ are read; a short read keeps what arrived.
    std::string text(static_cast<std::size_t>(size - tableParsed_), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = pread(fd, text.data() + done, text.size() - done, tableParsed_ + done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        done += static_cast<std::size_t>(count);
    }
    text.resize(done);
    std::size_t start = 0;
    // Only lines ending in LF are taken; a trailing partial line stays past tableParsed_ and is
    // read again next time.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line = std::string_view(text).substr(start, end - start);
        const std::size_t blank = line.find(' ');
        const auto number =
            blank == std::string::npos ? std::nullopt : parseNumber<std::uint32_t>(line.substr(0, blank));
        const std::string_view name =
            blank == std::string::npos ? std::string_view() : line.substr(blank + 1);
        // One bad line fails the read, but the lines before it stay parsed and counted.
        if (!number || *number < kFirstRegisteredMessage || *number > kLastRegisteredMessage ||
            !validMessageName(name)) {
            if (error != nullptr) {
                *error = "The bus file \"messages\" is damaged at line " + std::to_string(tableLines_ + 1);
            }
            return false;
        }
        ++tableLines_;
        tableParsed_ += static_cast<off_t>(end + 1 - start);
        tableHighest_ = std::max(tableHighest_, *number);
        tableNumbers_.insert(*number);
        tableNames_.insert(foldCase(name));
        learn(*number, std::string(name));
    }
    return true;
}

// Only the state of the file is cleared; the name caches stay, which restoreNames relies on.
void BusRegistry::forgetTable() {
    tableSeen_ = tableParsed_ = 0;
    tableLines_ = 0;
    tableHighest_ = 0;
    tableNumbers_.clear();
    tableNames_.clear();
}

// A missing table counts as empty: info is zeroed, so the st_ino test further down returns before
// opening.
bool BusRegistry::refreshTable(std::string* error) {
    struct stat info {};
    if (fstatat(dirFd_, "messages", &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            if (error != nullptr)
                *error = std::string("Cannot read the bus file \"messages\": ") + std::strerror(errno);
            return false;
        }
        info = {};  // no table yet, or it went with its folder
    }
    const bool sameFile = info.st_dev == tableDevice_ && info.st_ino == tableInode_;
    // Same file, same size, everything parsed: nothing new to read.
    if (sameFile && info.st_size == tableSeen_ && tableSeen_ == tableParsed_) return true;
    // A different file, or one shorter than what was parsed, means the table was replaced or cut,
    // so parsing restarts from byte 0.
    if (!sameFile || info.st_size < tableParsed_) {
        tableDevice_ = info.st_dev;
        tableInode_ = info.st_ino;
        forgetTable();
    }
    if (info.st_ino == 0) return true;
    const UniqueFd fd(openat(dirFd_, "messages", O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid() || fstat(fd.get(), &opened) != 0) {
        if (error != nullptr)
            *error = std::string("Cannot read the bus file \"messages\": ") + std::strerror(errno);
        return false;
    }
    // The opened file differs from the one stat saw; clearing the identity forces a full reread at
    // the next call.
    if (opened.st_dev != tableDevice_ || opened.st_ino != tableInode_) {
        // Replaced between the two looks: read it at the next one.
        tableDevice_ = tableInode_ = 0;
        return true;
    }
    tableSeen_ = opened.st_size;
    return readTable(fd.get(), opened.st_size, error);
}

// Runs under cacheMutex_, taken by registerMessage. The table is reread under the registry lock,
// so a name another process added since the caller's check is found instead of added twice.
std::uint32_t BusRegistry::appendName(std::string_view name, std::string* error) {
    auto fail = [error](std::string text) {
        if (error != nullptr) *error = std::move(text);
        return 0u;
    };
    if (namesAdded_ >= kMaxNamesPerProcess) {
        return fail("This program has registered " + std::to_string(namesAdded_) +
                    " message names, the most one may: \"" + std::string(name) + "\" is refused");
    }
    const RegistryLock lock(dirFd_);
    if (!lock.held()) return fail(std::string("Cannot lock the bus registry: ") + std::strerror(errno));
    if (!refreshTable(error)) return 0;  // a damaged registry is left for a person to look at
    if (const auto known = knownNumber(foldCase(name))) return *known;
    // One past the highest number in the table or the cache, and at least kFirstRegisteredMessage.
    // Counting the cache keeps numbers learned from an older table from being given to new names
    // after that table was replaced.
    const std::uint32_t number = std::max({tableHighest_, highestKnown_, kFirstRegisteredMessage - 1}) + 1;
    if (number > kLastRegisteredMessage)
        return fail("No message numbers are left for \"" + std::string(name) + "\"");

    const UniqueFd fd(
        openat(dirFd_, "messages", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat info {};
    if (!fd.valid() || fstat(fd.get(), &info) != 0) {
        return fail(std::string("Cannot write the bus file \"messages\": ") + std::strerror(errno));
    }
    if (info.st_dev != tableDevice_ || info.st_ino != tableInode_) {
        // Made just now by this open.
        tableDevice_ = info.st_dev;
        tableInode_ = info.st_ino;
        forgetTable();
    }
    // A line without its end is what a writer killed halfway left: it goes.
    if (info.st_size > tableParsed_ && ftruncate(fd.get(), tableParsed_) != 0) {
        return fail(std::string("Cannot write the bus file \"messages\": ") + std::strerror(errno));
    }
    const std::string line = std::to_string(number) + " " + std::string(name) + "\n";
    // O_APPEND puts the line at the end, which the truncation above set to tableParsed_.
    if (write(fd.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        const std::string reason = std::strerror(errno);
        if (ftruncate(fd.get(), tableParsed_) != 0) {
            // The half line is cut off by the next writer.
        }
        return fail("Cannot write the bus file \"messages\": " + reason);
    }
    tableParsed_ += static_cast<off_t>(line.size());
    tableSeen_ = tableParsed_;
    ++tableLines_;
    tableHighest_ = number;
    tableNumbers_.insert(number);
    tableNames_.insert(foldCase(name));
    ++namesAdded_;
    learn(number, std::string(name));
    return number;
}

// Appends cached pairs whose number and name are both absent from the current table, so a table
// made again keeps the numbers already in use. cacheMutex_ is taken before the registry lock, the
// same order registerMessage and appendName use. Failures are dropped silently.
void BusRegistry::restoreNames() {
    std::lock_guard guard(cacheMutex_);
    const RegistryLock lock(dirFd_);
    std::string error;
    if (!lock.held() || !refreshTable(&error)) return;
    std::string lines;
    for (const auto& [number, name] : namesByNumber_) {
        if (tableNumbers_.count(number) == 0 && tableNames_.count(foldCase(name)) == 0)
            lines += std::to_string(number) + " " + name + "\n";
    }
    if (lines.empty()) return;
    const UniqueFd fd(
        openat(dirFd_, "messages", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid() || ftruncate(fd.get(), tableParsed_) != 0 ||
        write(fd.get(), lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) {
        return;
    }
    // Rereading counts the lines just written as parsed.
    refreshTable(nullptr);
}

// The cache is checked first, without touching the disk. On a miss the table is reread, and only a
// name still unknown goes to appendName.
std::uint32_t BusRegistry::registerMessage(std::string_view name, std::string* error) {
    if (!validMessageName(name)) {
        if (error != nullptr) *error = "Invalid message name \"" + std::string(name) + "\"";
        return 0;
    }
    const std::string key = foldCase(name);
    std::lock_guard guard(cacheMutex_);
    if (const auto known = knownNumber(key)) return *known;
    if (!refreshTable(error)) return 0;
    if (const auto known = knownNumber(key)) return *known;
    return appendName(name, error);
}

// Like registerMessage but never writes; 0 with an error means no process has registered the name.
std::uint32_t BusRegistry::lookupMessage(std::string_view name, std::string* error) {
    const std::string key = foldCase(name);
    std::lock_guard guard(cacheMutex_);
    if (const auto known = knownNumber(key)) return *known;
    if (!refreshTable(error)) return 0;
    if (const auto known = knownNumber(key)) return *known;
    if (error != nullptr) *error = "no program registered that name";
    return 0;
}

// Out-of-range numbers return empty without taking the lock; the table is reread only on a cache
// miss.
std::string BusRegistry::messageName(std::uint32_t number) {
    if (number < kFirstRegisteredMessage || number > kLastRegisteredMessage) return {};
    std::lock_guard guard(cacheMutex_);
    if (namesByNumber_.count(number) == 0) refreshTable(nullptr);
    const auto known = namesByNumber_.find(number);
    return known == namesByNumber_.end() ? std::string() : known->second;
}

// Three lines in the order parseInfo reads them. No registry lock is taken; the rename alone lets
// readers see whole files.
bool BusRegistry::publishWindow(const WindowInfo& info, std::string* error) {
    const std::string text = "pid " + std::to_string(info.pid) + "\nclass " + escapeLine(info.className) +
                             "\ncaption " + escapeLine(info.caption) + "\n";
    return writeFileAtomically(dirFd_, infoFileName(info.handle), text, error);
}

// Any error, a missing file included, is ignored.
void BusRegistry::withdrawWindow(WindowHandle handle) {
    unlinkat(dirFd_, infoFileName(handle).c_str(), 0);
}

// Only entries named <number>.win are read, so temporaries like "65536.win.tmp" and the bare name
// ".win" are skipped. Files that vanish meanwhile or fail parseInfo are left out.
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
