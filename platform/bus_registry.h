#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/message_bus.h"

// The files the processes of the bus share in its folder:
//   handles          the next window handle, in decimal
//   messages         one "<number> <name>" line per registered message, appended
//   registry.lock    flock'ed while either of the two is changed
//   <handle>.sock    a window's (or a process's reply) socket
//   <handle>.win     a top-level window's pid, class and caption, for FindWindow
// The other files are replaced by writing a temporary file and renaming it, so a
// reader never sees half of one; a reader of messages leaves out a last line
// without its line end.
namespace tw::platform {

struct WindowInfo {
    WindowHandle handle = 0;
    pid_t pid = 0;
    std::string className;
    std::string caption;
};

std::string socketFileName(WindowHandle handle);
std::string infoFileName(WindowHandle handle);

// Text with A to Z folded to lower case: class names, captions and message names
// are matched without case.
std::string foldCase(std::string_view text);

class BusRegistry {
  public:
    explicit BusRegistry(int dirFd) : dirFd_(dirFd) {}

    // A handle no window of this user had before: never 0 or HWND_BROADCAST.
    std::optional<WindowHandle> allocateHandle(std::string* error);

    // The number of the name, registered when no process did so before. 0 when the
    // name is invalid, the numbers are used up, this process has registered
    // kMaxNamesPerProcess names already, or the registry is damaged.
    std::uint32_t registerMessage(std::string_view name, std::string* error);
    // The number of a name some process registered; 0 when none did (a name that
    // only arrives in a message is never registered).
    std::uint32_t lookupMessage(std::string_view name, std::string* error);
    std::string messageName(std::uint32_t number);

    // Raises the next handle above Handle, for a window bound again at its handle.
    bool reserveHandle(WindowHandle handle, std::string* error);
    // Writes the names this process knows back into a table made anew (its folder
    // was removed), each with its number where no other name took that meanwhile.
    void restoreNames();

    bool publishWindow(const WindowInfo& info, std::string* error);
    void withdrawWindow(WindowHandle handle);
    // Every published window, live or not.
    std::vector<WindowInfo> listWindows() const;

    // Names one process may add to the table: one program's flood of names leaves
    // the rest of the numbers to the others.
    static constexpr std::size_t kMaxNamesPerProcess = 1024;

  private:
    std::optional<std::uint32_t> knownNumber(const std::string& folded) const;
    bool refreshTable(std::string* error);
    void forgetTable();
    bool readTable(int fd, off_t size, std::string* error);
    void learn(std::uint32_t number, std::string name);
    std::uint32_t appendName(std::string_view name, std::string* error);

    int dirFd_;
    // The numbers this process knows, from the table and its own registrations.
    // Should the table be lost with its folder, a number another process then gives
    // a name this process knows by another number is not taken over.
    std::mutex cacheMutex_;
    std::unordered_map<std::string, std::uint32_t> numbersByName_;  // keys folded to lower case
    std::unordered_map<std::uint32_t, std::string> namesByNumber_;
    std::uint32_t highestKnown_ = 0;
    // How far the table file has been read: it only grows, by whole lines appended
    // under registry.lock, so each look reads only what is new.
    dev_t tableDevice_ = 0;
    ino_t tableInode_ = 0;
    off_t tableSeen_ = 0;    // its size at the last look
    off_t tableParsed_ = 0;  // the end of its last complete line read
    int tableLines_ = 0;     // lines read so far
    std::uint32_t tableHighest_ = 0;
    std::unordered_set<std::uint32_t> tableNumbers_;
    std::unordered_set<std::string> tableNames_;  // folded to lower case
    std::size_t namesAdded_ = 0;                  // by this process
};

}  // namespace tw::platform
