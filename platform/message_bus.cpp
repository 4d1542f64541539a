/*
 * Gives the window-message bus its calls on top of the process's shared BusCore. Each call fetches
 * the core, checks the length and NULs of the texts it takes, packs the message into a WireMessage
 * and leaves delivery, lookup and dispatch to the core. A failure's reason goes into a
 * thread-local string that lastBusError returns. Each WindowEndpoint holds a shared pointer to the
 * core, so the core lives at least as long as any endpoint, and the endpoint gives its handle back
 * when destroyed.
 */
#include "platform/message_bus.h"

#include <poll.h>

#include "platform/bus_core.h"

namespace tw::platform {
namespace {

// There is one per thread, so a reason left by one thread's failing call is not overwritten by
// another thread's.
thread_local std::string lastError;

// Fetches the core on every call and hands instance this thread's error string; callers treat a
// null result as failure.
std::shared_ptr<BusCore> bus() {
    return BusCore::instance(&lastError);
}

bool failWith(std::string text) {
    lastError = std::move(text);
    return false;
}

// A text fits when it has at most Limit bytes and no NUL; with kMaxCaptionLength, a 1024-byte
// caption passes and a 1025-byte one fails.
bool validText(std::string_view text, std::size_t limit) {
    return text.size() <= limit && text.find('\0') == std::string_view::npos;
}

// Registered messages travel by name, fixed ones by number.
WireMessage wireMessage(BusCore& core, WindowHandle window, std::uint32_t message, WParam wParam,
                        LParam lParam) {
    WireMessage wire;
    wire.target = window;
    wire.message = message;
    // Filled for every message; it is empty when the number has no registered name.
    wire.name = core.registry().messageName(message);
    wire.wParam = wParam;
    wire.lParam = lParam;
    return wire;
}

}  // namespace

// Returns the bytes up to the first NUL; with none, find gives npos and the whole data is kept.
// Data "ab\0cd" gives "ab".
std::string_view copyDataText(const Message& message) {
    const std::string_view data = message.data;
    return data.substr(0, data.find('\0'));
}

// Validates both texts before asking the core to create anything. On any failure the reason, from
// validation or from the core, goes to Error and the result is null.
std::unique_ptr<WindowEndpoint> WindowEndpoint::open(bool topLevel, std::string_view className,
                                                     std::string_view caption, MessageHandler handler,
                                                     std::string* error) {
    std::string reason;
    std::optional<WindowHandle> handle;
    const auto core = BusCore::instance(&reason);
    if (!validText(className, kMaxClassNameLength) || !validText(caption, kMaxCaptionLength)) {
        reason = "A window's class name or caption is too long or holds a NUL";
    } else if (core) {
        std::optional<WindowInfo> published;
        // Only a top-level window publishes a WindowInfo; a child passes nothing, so FindWindow
        // and broadcasts never reach it.
        if (topLevel) published = WindowInfo{0, 0, std::string(className), std::string(caption)};
        handle = core->createEndpoint(std::move(published), std::move(handler), &reason);
    }
    if (!handle) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<WindowEndpoint>(new WindowEndpoint(core, *handle));
}

std::unique_ptr<WindowEndpoint> WindowEndpoint::create(std::string_view className, std::string_view caption,
                                                       MessageHandler handler, std::string* error) {
    return open(true, className, caption, std::move(handler), error);
}

std::unique_ptr<WindowEndpoint> WindowEndpoint::createChild(MessageHandler handler, std::string* error) {
    return open(false, {}, {}, std::move(handler), error);
}

WindowEndpoint::~WindowEndpoint() {
    // Releases the handle through the same core the endpoint was created on.
    core_->destroyEndpoint(handle_);
}

void WindowEndpoint::setHandler(MessageHandler handler) {
    core_->setHandler(handle_, std::move(handler));
}

bool WindowEndpoint::setCaption(std::string_view caption) {
    if (!validText(caption, kMaxCaptionLength))
        return failWith("A window caption is too long or holds a NUL");
    return core_->setCaption(handle_, caption, &lastError);
}

std::uint32_t RegisterWindowMessage(std::string_view name) {
    const auto core = bus();
    return core ? core->registry().registerMessage(name, &lastError) : 0;
}

std::string registeredMessageName(std::uint32_t message) {
    const auto core = bus();
    return core ? core->registry().messageName(message) : std::string();
}

WindowHandle FindWindow(std::optional<std::string_view> className, std::optional<std::string_view> caption) {
    const auto core = bus();
    return core ? core->findWindow(className, caption) : 0;
}

// 0 and HWND_BROADCAST are never real windows, so they are refused before the core is asked.
bool IsWindow(WindowHandle window) {
    const auto core = bus();
    return core && window != 0 && window != HWND_BROADCAST && core->windowExists(window);
}

bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    const auto core = bus();
    if (!core) return false;
    // Window 0 fails here with a reason, while HWND_BROADCAST goes on to the core.
    if (window == 0) return failWith("Cannot post to window 0");
    return core->post(wireMessage(*core, window, message, wParam, lParam), &lastError);
}

bool SendMessageTimeout(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam,
                        unsigned flags, std::chrono::milliseconds timeout, LResult* result) {
    // Result is zeroed before any check, so every false return leaves it 0.
    if (result != nullptr) *result = 0;
    const auto core = bus();
    if (!core) return false;
    // WM_COPYDATA needs its tag and bytes, which only SendCopyData puts into the wire message.
    if (message == WM_COPYDATA) return failWith("WM_COPYDATA goes by SendCopyData");
    return core->send(wireMessage(*core, window, message, wParam, lParam), flags, timeout, result,
                      &lastError);
}

bool SendCopyData(WindowHandle window, WindowHandle sender, std::uint64_t tag, std::string_view data,
                  unsigned flags, std::chrono::milliseconds timeout, LResult* result) {
    if (result != nullptr) *result = 0;
    // The size is checked before the core is fetched: 65536 bytes pass, 65537 fail.
    if (data.size() > kMaxCopyDataBytes) {
        return failWith("WM_COPYDATA carries at most " + std::to_string(kMaxCopyDataBytes) + " bytes, not " +
                        std::to_string(data.size()));
    }
    const auto core = bus();
    if (!core) return false;
    // The wParam carries the sender's handle and the lParam is 0.
    WireMessage wire = wireMessage(*core, window, WM_COPYDATA, sender, 0);
    wire.copyDataTag = tag;
    wire.data = data;
    return core->send(std::move(wire), flags, timeout, result, &lastError);
}

std::string lastBusError() {
    return lastError;
}

int messageWakeFd() {
    const auto core = bus();
    return core ? core->wakeFd() : -1;
}

std::size_t DispatchMessages(std::size_t limit) {
    const auto core = bus();
    return core ? core->dispatch(limit) : 0;
}

bool WaitMessage(std::chrono::milliseconds timeout) {
    const int fd = messageWakeFd();
    if (fd < 0) return false;
    pollfd ready{fd, POLLIN, 0};
    // Returns true only when the descriptor became readable; a time-out or a poll error gives
    // false.
    return poll(&ready, 1, static_cast<int>(timeout.count())) > 0;
}

}  // namespace tw::platform
