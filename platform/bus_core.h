#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/bus_connections.h"
#include "platform/bus_registry.h"
#include "platform/bus_wire.h"
#include "platform/message_bus.h"
#include "platform/unique_fd.h"

namespace tw::platform {

// The bus of this process: its windows' sockets, the reader thread that empties
// them into the queues, and the serving of those queues on the dispatching thread.
class BusCore {
  public:
    using Clock = std::chrono::steady_clock;

    // The process's bus; nothing, with the reason in Error, when the runtime folder
    // cannot be used.
    static std::shared_ptr<BusCore> instance(std::string* error);

    BusCore(UniqueFd dirFd, std::string dirPath);
    ~BusCore();
    BusCore(const BusCore&) = delete;
    BusCore& operator=(const BusCore&) = delete;

    std::optional<WindowHandle> createEndpoint(std::optional<WindowInfo> published, MessageHandler handler,
                                               std::string* error);
    void destroyEndpoint(WindowHandle handle);
    void setHandler(WindowHandle handle, MessageHandler handler);
    bool setCaption(WindowHandle handle, std::string_view caption, std::string* error);

    BusRegistry& registry() { return registry_; }
    // A window is there while something is bound to its socket.
    bool windowExists(WindowHandle handle);
    WindowHandle findWindow(std::optional<std::string_view> className,
                            std::optional<std::string_view> caption);
    bool post(WireMessage message, std::string* error);
    bool send(WireMessage message, unsigned flags, std::chrono::milliseconds timeout, LResult* result,
              std::string* error);

    int wakeFd() const { return dispatchWake_.get(); }
    std::size_t dispatch(std::size_t limit);

  private:
    struct Endpoint {
        WindowHandle handle = 0;
        std::optional<WindowInfo> published;  // top-level windows only
        std::shared_ptr<const MessageHandler> handler;
    };
    struct Incoming {
        Message message;
        std::uint64_t sendId = 0;
        WindowHandle replyTo = 0;
    };
    struct Reply {
        LResult result = 0;
        bool handled = false;
    };

    std::optional<std::pair<UniqueFd, WindowHandle>> bindSocket(std::string* error);
    UniqueFd bindAt(WindowHandle handle, std::string* error);
    // Run by the reader now and then: when the bus folder was removed (or replaced)
    // it is made again, and this process's windows are bound and published there
    // anew at their handles, so others find and reach them again.
    void checkFolder(std::string& buffer);
    bool folderStillHere() const;
    void restoreEndpoints(std::string& buffer);
    bool ensureReplySocket(std::string* error);
    void wakeReader();
    void readerLoop();
    void drainSocket(int fd, WindowHandle owner, bool replySocket, std::string& buffer);
    void accept(WindowHandle owner, bool replySocket, WireMessage message, std::vector<Incoming>& batch);
    void enqueue(std::vector<Incoming>& batch);
    std::optional<Incoming> takeNext(bool sentOnly, bool* more = nullptr);
    void serve(Incoming& incoming);
    LResult callHandler(WindowHandle window, const Message& message, bool* handled);
    void collectDead(WindowHandle handle);
    void sweepDeadSockets();
    bool onDispatchThread() const;
    bool broadcast(const WireMessage& message, std::string* error);
    TransmitResult transmit(const WireMessage& message, Clock::time_point deadline, std::string* error);

    UniqueFd dirFd_;                  // replaced in place (same number) when the folder is made again
    bool folderMissingTold_ = false;  // read and written by the reader thread only
    std::string dirPath_;
    BusRegistry registry_;
    BusConnections connections_;
    UniqueFd dispatchWake_;  // eventfd: readable while messages wait
    UniqueFd readerWake_;    // eventfd: the reader rebuilds its list or resumes
    std::atomic<std::thread::id> dispatchThread_{};
    std::atomic<std::uint64_t> wakeGeneration_{0};  // counts the dispatch calls that took the wake-up

    std::mutex endpointsMutex_;
    std::unordered_map<WindowHandle, Endpoint> endpoints_;
    std::unordered_map<WindowHandle, UniqueFd> sockets_;  // read only by the reader thread
    std::vector<UniqueFd> retired_;                       // closed by the reader once it stops polling them
    WindowHandle replyHandle_ = 0;
    std::uint64_t socketsVersion_ = 0;
    bool stopping_ = false;

    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Incoming> sent_;
    std::deque<Incoming> posted_;
    std::size_t queuedBytes_ = 0;
    bool readerPaused_ = false;
    std::unordered_map<std::uint64_t, std::optional<Reply>> awaiting_;
    std::atomic<std::uint64_t> nextSendId_{1};

    std::thread reader_;
};

}  // namespace tw::platform
