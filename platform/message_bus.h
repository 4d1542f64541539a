#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The window-message bus: how the suite's programs talk to each other. A window of
// a program is an endpoint with a 32-bit handle, a class name and a caption; other
// programs of the same user find it by class and caption and post or send it
// messages. Messages are served on the thread that dispatches (the GUI thread): a
// reader thread takes them off the sockets at once, so none is lost while that
// thread is busy, and they are handled in the order they arrived (sent messages
// before posted ones, as they carry a waiting sender).
namespace tw::platform {

class BusCore;

using WindowHandle = std::uint32_t;
using WParam = std::uint64_t;
using LParam = std::int64_t;
using LResult = std::int32_t;

// Posting to this handle reaches every top-level window, the poster's own included.
inline constexpr WindowHandle HWND_BROADCAST = 0xFFFF;

inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_COPYDATA = 0x004A;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_APP = 0x8000;

// Registered messages are numbered from here; the numbers of fixed messages lie below.
inline constexpr std::uint32_t kFirstRegisteredMessage = 0xC000;
inline constexpr std::uint32_t kLastRegisteredMessage = 0xFFFF;
inline constexpr std::size_t kMaxMessageNameLength = 255;
inline constexpr std::size_t kMaxClassNameLength = 256;
inline constexpr std::size_t kMaxCaptionLength = 1024;
// The most bytes one WM_COPYDATA carries.
inline constexpr std::size_t kMaxCopyDataBytes = 64 * 1024;

// Flags of SendMessageTimeout. SMTO_BLOCK: the sender serves no incoming sent
// message while it waits. A receiver that does not answer is always given up at the
// time-out, so SMTO_ABORTIFHUNG adds nothing here; it is accepted for the callers
// that pass it.
enum SendFlags : unsigned {
    SMTO_NORMAL = 0,
    SMTO_BLOCK = 1,
    SMTO_ABORTIFHUNG = 2,
};

struct Message {
    WindowHandle window = 0;  // the endpoint it was addressed to
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    bool sent = false;              // it came by a send: the handler's result goes back
    std::uint64_t copyDataTag = 0;  // WM_COPYDATA: the sender's number for the data (dwData)
    std::string data;               // WM_COPYDATA: exactly the bytes sent
};

// The text of a WM_COPYDATA: its bytes up to the first NUL, or all of them when
// there is none (so an unterminated or empty text reads safely).
std::string_view copyDataText(const Message& message);

// Called on the dispatching thread; its result goes back to a sender.
using MessageHandler = std::function<LResult(const Message& message)>;

// A window of this process on the bus. It receives until it is destroyed.
class WindowEndpoint {
  public:
    // A top-level window: found by FindWindow and reached by broadcasts. Its handler
    // may be given later. Nothing, with the reason in Error, when the runtime folder
    // is unusable or the class or caption too long.
    static std::unique_ptr<WindowEndpoint> create(std::string_view className, std::string_view caption,
                                                  MessageHandler handler = {}, std::string* error = nullptr);
    // A window inside another (a page of a form): it has a handle others may be
    // given, but is neither found nor broadcast to.
    static std::unique_ptr<WindowEndpoint> createChild(MessageHandler handler = {},
                                                       std::string* error = nullptr);

    ~WindowEndpoint();
    WindowEndpoint(const WindowEndpoint&) = delete;
    WindowEndpoint& operator=(const WindowEndpoint&) = delete;

    WindowHandle handle() const { return handle_; }
    void setHandler(MessageHandler handler);
    // Changes the caption FindWindow matches. False when it is too long or cannot be
    // published.
    bool setCaption(std::string_view caption);

  private:
    static std::unique_ptr<WindowEndpoint> open(bool topLevel, std::string_view className,
                                                std::string_view caption, MessageHandler handler,
                                                std::string* error);
    WindowEndpoint(std::shared_ptr<BusCore> core, WindowHandle handle)
        : core_(std::move(core)), handle_(handle) {}
    std::shared_ptr<BusCore> core_;
    WindowHandle handle_;
};

// The number of the message with this name: equal names (compared without case)
// give equal numbers in every process of the user. 0 for a name that is empty,
// longer than kMaxMessageNameLength or holds control characters, or when the
// numbers are used up.
std::uint32_t RegisterWindowMessage(std::string_view name);
// The name of a registered message number; empty when it has none.
std::string registeredMessageName(std::uint32_t message);

// The newest live top-level window whose class and caption equal these (without
// case); nothing given matches any. 0 when there is none.
WindowHandle FindWindow(std::optional<std::string_view> className, std::optional<std::string_view> caption);

// True while the window is on the bus (its program has not destroyed it or ended).
bool IsWindow(WindowHandle window);

// Queues the message for the window and returns; HWND_BROADCAST queues it for every
// top-level window. False when the window does not exist or did not take it.
bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// Has the window handle the message and waits up to Timeout for the handler's
// result. While it waits, the dispatching thread serves messages sent to its own
// windows (unless SMTO_BLOCK), so two windows sending to each other never
// deadlock. A window of the calling thread is called directly. False when the
// window does not exist or no answer came in time; Result is then left 0.
bool SendMessageTimeout(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam,
                        unsigned flags, std::chrono::milliseconds timeout, LResult* result = nullptr);

// Sends WM_COPYDATA with wParam Sender: the Tag and up to kMaxCopyDataBytes of Data.
bool SendCopyData(WindowHandle window, WindowHandle sender, std::uint64_t tag, std::string_view data,
                  unsigned flags, std::chrono::milliseconds timeout, LResult* result = nullptr);

// Why the last call of this thread that returned false failed.
std::string lastBusError();

// Receiving without Qt (the Qt layer does this by itself): the descriptor is
// readable while messages wait; DispatchMessages serves up to Limit of them on the
// calling thread and returns how many it served; WaitMessage waits until one waits.
int messageWakeFd();
std::size_t DispatchMessages(std::size_t limit = SIZE_MAX);
bool WaitMessage(std::chrono::milliseconds timeout);

}  // namespace tw::platform
