#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/message_bus.h"

// The files the processes of the bus share in its folder:
//   handles          the next window handle, in decimal
//   messages         one "<number> <name>" line per registered message
//   registry.lock    flock'ed while either of the two is changed
//   <handle>.sock    a window's (or a process's reply) socket
//   <handle>.win     a top-level window's pid, class and caption, for FindWindow
// Every file is replaced by writing a temporary file and renaming it, so a reader
// never sees half of one.
namespace tw::platform {

struct WindowInfo {
    WindowHandle handle = 0;
    pid_t pid = 0;
    std::string className;
    std::string caption;
};

std::string socketFileName(WindowHandle handle);

// Text with A to Z folded to lower case: class names, captions and message names
// are matched without case.
std::string foldCase(std::string_view text);

class BusRegistry {
  public:
    explicit BusRegistry(int dirFd) : dirFd_(dirFd) {}

    // A handle no window of this user had before: never 0 or HWND_BROADCAST.
    std::optional<WindowHandle> allocateHandle(std::string* error);

    // 0 when the name is invalid, the numbers are used up or the registry is damaged.
    std::uint32_t registerMessage(std::string_view name, std::string* error);
    std::string messageName(std::uint32_t number);

    bool publishWindow(const WindowInfo& info, std::string* error);
    void withdrawWindow(WindowHandle handle);
    // Every published window, live or not.
    std::vector<WindowInfo> listWindows() const;

  private:
    using Numbers = std::vector<std::pair<std::uint32_t, std::string>>;
    std::optional<Numbers> readMessages(std::string* error) const;
    void remember(const Numbers& numbers);

    int dirFd_;
    std::mutex cacheMutex_;
    std::unordered_map<std::string, std::uint32_t> numbersByName_;  // keys folded to lower case
    std::unordered_map<std::uint32_t, std::string> namesByNumber_;
};

}  // namespace tw::platform
