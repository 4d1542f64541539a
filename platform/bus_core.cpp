/*
 * Runs one message bus per process over a folder of Unix datagram sockets, one per endpoint plus
 * one for replies. A reader thread polls them all, drops datagrams from other users, decodes the
 * rest and queues them as sent or posted; the thread that made the first endpoint takes sent
 * messages before posted ones and calls their handlers, answering sent ones. send() puts an empty
 * slot in awaiting_, transmits, and waits on the condition variable until the reader fills that
 * slot from the reply socket. endpointsMutex_ guards the endpoints, sockets, their version
 * counter, the reply handle and stopping_; queueMutex_ guards both queues, awaiting_, the byte
 * count and the pause flag. Once a second the reader also makes sure the folder and this process's
 * files in it still exist, and makes anew any that are gone.
 */
#include "platform/bus_core.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "platform/debug_sink.h"
#include "platform/folder_entries.h"
#include "platform/runtime_folder.h"

namespace tw::platform {
namespace {

// How long a post waits for room in a receiver's socket. The receiver's reader
// thread empties it at once; only a stopped process keeps it full.
constexpr std::chrono::milliseconds kPostWait{1000};
// What the queues may hold while the dispatching thread is busy before the reader
// stops taking more (the senders then wait, and fail after kPostWait); it resumes
// below half of it.
constexpr std::size_t kQueueLimit = 100000;
// Counts only message payloads, not headers: 64 × 1024 × 1024 bytes.
constexpr std::size_t kQueueByteLimit = 64 * 1024 * 1024;
// Datagrams taken from one socket in a row before the others get their turn.
constexpr int kReadBurst = 64;
// How often the reader makes sure the bus folder and this process's files in it
// are still there.
constexpr std::chrono::milliseconds kFolderCheckInterval{1000};

// Adds one to the eventfd counter, retrying after an interruption; any other failure is left
// unreported.
void signal(int eventFd) {
    const std::uint64_t one = 1;
    while (write(eventFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// One read returns the counter and sets it back to zero, so any number of signals is taken by a
// single drain.
void drain(int eventFd) {
    std::uint64_t count;
    while (read(eventFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

std::string windowText(WindowHandle handle) {
    return "window " + std::to_string(handle);
}

}  // namespace

// The core is made once and shared by every caller; a failure leaves it null, so the next call
// tries again. The runtime folder's descriptor is closed on return: only its path is kept, with
// "/bus" added.
std::shared_ptr<BusCore> BusCore::instance(std::string* error) {
    static std::mutex mutex;
    static std::shared_ptr<BusCore> core;
    std::lock_guard lock(mutex);
    if (core) return core;
    std::string runtime;
    const UniqueFd runtimeFd(openRuntimeFolder(&runtime, error));
    if (!runtimeFd.valid()) return nullptr;
    const std::string path = runtime + "/bus";
    UniqueFd dirFd(openPrivateFolder(path, error));
    if (!dirFd.valid()) return nullptr;
    core = std::make_shared<BusCore>(std::move(dirFd), path);
    return core;
}

// The registry and the connections get the raw number of dirFd_, not a copy of it, so checkFolder
// can swap the folder under all of them at once.
BusCore::BusCore(UniqueFd dirFd, std::string dirPath)
    : dirFd_(std::move(dirFd)),
      dirPath_(std::move(dirPath)),
      registry_(dirFd_.get()),
      connections_(dirFd_.get(), dirPath_),
      dispatchWake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      readerWake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Sockets left behind by processes that ended without clearing up go first, so
    // that no clearing runs beside the first calls.
    sweepDeadSockets();
    // Started last, once every member the loop touches exists.
    reader_ = std::thread([this] { readerLoop(); });
}

// stopping_ is set under the mutex the reader checks at the top of each turn; the wake-up ends its
// poll, and the join must come before endpoints_ and sockets_ are read here without a lock.
BusCore::~BusCore() {
    {
        std::lock_guard lock(endpointsMutex_);
        stopping_ = true;
    }
    wakeReader();
    if (reader_.joinable()) reader_.join();
    for (const auto& [handle, endpoint] : endpoints_) {
        if (endpoint.published) registry_.withdrawWindow(handle);
    }
    for (const auto& [handle, fd] : sockets_)
        unlinkat(dirFd_.get(), socketFileName(handle).c_str(), 0);
}

// True only on the thread that claimed dispatching in the first createEndpoint call.
bool BusCore::onDispatchThread() const {
    return dispatchThread_.load() == std::this_thread::get_id();
}

void BusCore::wakeReader() {
    signal(readerWake_.get());
}

// Binds a new socket at the handle's path in the bus folder; on failure it returns an invalid
// descriptor with errno kept from the failing call.
UniqueFd BusCore::bindAt(WindowHandle handle, std::string* error) {
    UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const int on = 1;
    const sockaddr_un address = connections_.address(handle);
    // SO_PASSCRED: the kernel tells us who sent each datagram, so another user's
    // messages can be refused.
    if (!fd.valid() || setsockopt(fd.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
        bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int code = errno;
        if (error != nullptr)
            *error = "Cannot open a socket for " + windowText(handle) + ": " + std::strerror(code);
        errno = code;  // the caller tells a taken handle by it
        return {};
    }
    return fd;
}

std::optional<std::pair<UniqueFd, WindowHandle>> BusCore::bindSocket(std::string* error) {
    // A handle whose socket file is there already belongs to a window bound again
    // after its folder was made anew: the next one is taken.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // On EADDRINUSE the next handle is asked for; any other failure, or 16 taken handles in a
        // row, gives nullopt with the last reason in Error.
        const auto handle = registry_.allocateHandle(error);
        if (!handle) return std::nullopt;
        UniqueFd fd = bindAt(*handle, error);
        if (fd.valid()) return std::make_pair(std::move(fd), *handle);
        if (errno != EADDRINUSE) return std::nullopt;
    }
    return std::nullopt;
}

// The endpoint is stored and the reader woken before the window is published, so its socket is
// polled by the time others can find it; a failed publish destroys the endpoint again.
std::optional<WindowHandle> BusCore::createEndpoint(std::optional<WindowInfo> published,
                                                    MessageHandler handler, std::string* error) {
    auto bound = bindSocket(error);
    if (!bound) return std::nullopt;
    const WindowHandle handle = bound->second;
    if (published) {
        published->handle = handle;
        published->pid = getpid();
    }
    {
        std::lock_guard lock(endpointsMutex_);
        endpoints_[handle] =
            Endpoint{handle, published, std::make_shared<const MessageHandler>(std::move(handler))};
        sockets_[handle] = std::move(bound->first);
        ++socketsVersion_;
    }
    wakeReader();
    // The thread that makes the first window serves them all, as a GUI thread does.
    std::thread::id nobody;
    // Succeeds only while no thread is recorded, so later callers never change the dispatching
    // thread.
    dispatchThread_.compare_exchange_strong(nobody, std::this_thread::get_id());
    if (published && !registry_.publishWindow(*published, error)) {
        destroyEndpoint(handle);
        return std::nullopt;
    }
    return handle;
}

// An unknown handle, including one destroyed already, is ignored. The socket file and registry
// entry go at once, but the descriptor moves to retired_ and is closed only when the reader
// rebuilds its poll list, after the poll that may still hold its number has returned.
void BusCore::destroyEndpoint(WindowHandle handle) {
    {
        std::lock_guard lock(endpointsMutex_);
        const auto endpoint = endpoints_.find(handle);
        if (endpoint == endpoints_.end()) return;
        if (endpoint->second.published) registry_.withdrawWindow(handle);
        unlinkat(dirFd_.get(), socketFileName(handle).c_str(), 0);
        endpoints_.erase(endpoint);
        // The reader may be polling the socket right now: it closes it itself.
        retired_.push_back(std::move(sockets_[handle]));
        sockets_.erase(handle);
        ++socketsVersion_;
    }
    wakeReader();
}

// A call already running keeps the handler it copied, because callHandler copies the shared
// pointer under the lock.
void BusCore::setHandler(WindowHandle handle, MessageHandler handler) {
    std::lock_guard lock(endpointsMutex_);
    const auto endpoint = endpoints_.find(handle);
    if (endpoint != endpoints_.end())
        endpoint->second.handler = std::make_shared<const MessageHandler>(std::move(handler));
}

// Returns false without setting Error for an unknown or unpublished endpoint; the registry is
// written outside the lock, from a copy taken under it.
bool BusCore::setCaption(WindowHandle handle, std::string_view caption, std::string* error) {
    WindowInfo info;
    {
        std::lock_guard lock(endpointsMutex_);
        const auto endpoint = endpoints_.find(handle);
        if (endpoint == endpoints_.end() || !endpoint->second.published) return false;
        endpoint->second.published->caption = caption;
        info = *endpoint->second.published;
    }
    return registry_.publishWindow(info, error);
}

// Binding happens outside the lock, so two threads may both bind; the slower one deletes its
// socket file and its descriptor closes when bound goes out of scope.
bool BusCore::ensureReplySocket(std::string* error) {
    {
        std::lock_guard lock(endpointsMutex_);
        if (replyHandle_ != 0) return true;
    }
    auto bound = bindSocket(error);
    if (!bound) return false;
    {
        std::lock_guard lock(endpointsMutex_);
        if (replyHandle_ != 0) {  // another thread was quicker
            unlinkat(dirFd_.get(), socketFileName(bound->second).c_str(), 0);
            return true;
        }
        replyHandle_ = bound->second;
        sockets_[replyHandle_] = std::move(bound->first);
        ++socketsVersion_;
    }
    wakeReader();
    return true;
}

// ---- The reader thread ----

void BusCore::readerLoop() {
    // fds[0] is the wake-up eventfd, then the reply socket when there is one, then each endpoint
    // socket; owners[i] is the handle behind fds[i], 0 for the eventfd.
    std::vector<pollfd> fds;
    std::vector<WindowHandle> owners;
    std::size_t alwaysRead = 1;  // the wake-up and the reply socket: read even while paused
    // A value the version counter is not expected to hold, so the list is built on the first turn.
    std::uint64_t seenVersion = UINT64_MAX;
    std::string buffer(kMaxDatagramSize + 1, '\0');
    Clock::time_point nextCheck = Clock::now() + kFolderCheckInterval;
    for (;;) {
        {
            std::lock_guard lock(endpointsMutex_);
            if (stopping_) return;
            if (seenVersion != socketsVersion_) {
                // The last poll has returned, so no descriptor retired since the list was built is
                // still watched: this is the only place they are closed.
                retired_.clear();
                fds.assign(1, pollfd{readerWake_.get(), POLLIN, 0});
                owners.assign(1, 0);
                if (replyHandle_ != 0) {
                    fds.push_back(pollfd{sockets_.at(replyHandle_).get(), POLLIN, 0});
                    owners.push_back(replyHandle_);
                }
                alwaysRead = fds.size();
                for (const auto& [handle, fd] : sockets_) {
                    if (handle == replyHandle_) continue;
                    fds.push_back(pollfd{fd.get(), POLLIN, 0});
                    owners.push_back(handle);
                }
                seenVersion = socketsVersion_;
            }
        }
        bool paused;
        {
            std::lock_guard lock(queueMutex_);
            paused = readerPaused_;
        }
        // While paused only the eventfd and the reply socket are polled: replies to this process's
        // own sends still arrive, while datagrams to endpoints stay in their kernel queues and
        // their senders wait.
        const std::size_t watched = paused ? alwaysRead : fds.size();
        for (auto& fd : fds)
            fd.revents = 0;
        const auto now = Clock::now();
        // Runs at most once per interval; the loop then starts over because restoreEndpoints may
        // have swapped sockets and raised the version.
        if (now >= nextCheck) {
            checkFolder(buffer);
            nextCheck = now + kFolderCheckInterval;
            continue;  // the sockets may have changed
        }
        // Rounded up so the poll does not wake just before the check is due: 300.2 ms left gives a
        // 301 ms timeout.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextCheck - now);
        if (poll(fds.data(), watched, static_cast<int>(wait.count())) < 0) continue;
        if (fds[0].revents != 0) drain(readerWake_.get());
        // Indexes below alwaysRead other than 0 hold only the reply socket, hence the flag passed.
        for (std::size_t i = 1; i < watched; ++i) {
            if (fds[i].revents != 0) drainSocket(fds[i].fd, owners[i], i < alwaysRead, buffer);
        }
    }
}

// Reads at most kReadBurst datagrams, stopping at the first error other than EINTR, such as an
// empty queue; an interrupted read still uses up one turn. The whole batch is queued under a
// single lock.
void BusCore::drainSocket(int fd, WindowHandle owner, bool replySocket, std::string& buffer) {
    std::vector<Incoming> batch;
    for (int i = 0; i < kReadBurst; ++i) {
        iovec part{buffer.data(), buffer.size()};
        // Room for exactly one credentials record, the only control message looked for.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t size = recvmsg(fd, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (size < 0 && errno == EINTR) continue;
        if (size < 0) break;

        const ucred* sender = nullptr;
        for (cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr; item = CMSG_NXTHDR(&header, item)) {
            if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS) {
                sender = reinterpret_cast<const ucred*>(CMSG_DATA(item));
            }
        }
        const std::string prefix = "[BUS] Dropped a message to " + windowText(owner);
        // With SO_PASSCRED the kernel attaches the sender's credentials; a datagram without them,
        // or from a different effective user, is dropped.
        if (sender == nullptr || sender->uid != geteuid()) {
            debugOut(prefix + ": it came from another user" +
                     (sender ? " (uid " + std::to_string(sender->uid) + ")" : std::string()));
            continue;
        }
        // MSG_TRUNC means the datagram did not fit the buffer, MSG_CTRUNC that the control data
        // was cut; either way it is dropped.
        if ((header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) {
            debugOut(prefix + " from process " + std::to_string(sender->pid) + ": it is too large");
            continue;
        }
        std::string why;
        auto message = decodeWire(std::string_view(buffer.data(), static_cast<std::size_t>(size)), &why);
        if (!message) {
            debugOut(prefix + " from process " + std::to_string(sender->pid) + ": " + why);
            continue;
        }
        accept(owner, replySocket, std::move(*message), batch);
    }
    enqueue(batch);
}

// Only replies are taken on the reply socket and replies only there. A reply fills the slot its
// send() left in awaiting_ and wakes the waiters; other messages must name the socket's own
// endpoint, and a named message gets this process's number for the name.
void BusCore::accept(WindowHandle owner, bool replySocket, WireMessage message,
                     std::vector<Incoming>& batch) {
    if (replySocket || message.kind == WireKind::reply) {
        if (!replySocket || message.kind != WireKind::reply) {
            debugOut("[BUS] Dropped a message to " + windowText(owner) + ": it came on the wrong socket");
            return;
        }
        std::lock_guard lock(queueMutex_);
        const auto waiting = awaiting_.find(message.sendId);
        if (waiting == awaiting_.end()) return;  // the sender gave up waiting for it
        waiting->second = Reply{message.result, message.handled};
        queueChanged_.notify_all();
        return;
    }
    if (message.target != owner) {
        debugOut("[BUS] Dropped a message to " + windowText(owner) + ": it was addressed to " +
                 windowText(message.target));
        return;
    }
    std::uint32_t number = message.message;
    if (!message.name.empty()) {
        std::string error;
        // Only a name some program registered can be one a window here handles:
        // receiving a name never registers it.
        number = registry_.lookupMessage(message.name, &error);
        if (number == 0) {
            debugOut("[BUS] Dropped the message \"" + message.name + "\" to " + windowText(owner) + ": " +
                     error);
            return;
        }
    }
    Incoming incoming;
    incoming.message.window = owner;
    incoming.message.message = number;
    incoming.message.wParam = message.wParam;
    incoming.message.lParam = message.lParam;
    incoming.message.sent = message.kind == WireKind::send;
    incoming.message.copyDataTag = message.copyDataTag;
    incoming.message.data = std::move(message.data);
    incoming.sendId = message.sendId;
    incoming.replyTo = message.replyTo;
    batch.push_back(std::move(incoming));
}

// Sent and posted messages go to separate queues; the reader pauses at kQueueLimit messages or
// kQueueByteLimit bytes. Both the condition variable, which a waiting send() watches, and the
// dispatch eventfd are signalled.
void BusCore::enqueue(std::vector<Incoming>& batch) {
    if (batch.empty()) return;
    {
        std::lock_guard lock(queueMutex_);
        for (Incoming& incoming : batch) {
            queuedBytes_ += incoming.message.data.size();
            (incoming.message.sent ? sent_ : posted_).push_back(std::move(incoming));
        }
        if (sent_.size() + posted_.size() >= kQueueLimit || queuedBytes_ >= kQueueByteLimit) {
            readerPaused_ = true;
        }
    }
    queueChanged_.notify_all();
    signal(dispatchWake_.get());
}

// ---- Serving on the dispatching thread ----

std::optional<BusCore::Incoming> BusCore::takeNext(bool sentOnly, bool* more) {
    std::lock_guard lock(queueMutex_);
    // Sent messages always go first; with sentOnly and nothing sent queued, nothing is returned
    // even if posts wait.
    std::deque<Incoming>& queue = !sent_.empty() || sentOnly ? sent_ : posted_;
    if (queue.empty()) return std::nullopt;
    Incoming incoming = std::move(queue.front());
    queue.pop_front();
    if (more != nullptr) *more = !sent_.empty() || !posted_.empty();
    queuedBytes_ -= incoming.message.data.size();
    // Resumes only at half the limits, for example below 50000 messages and 32 MiB after a pause
    // at 100000, so the reader does not flip on and off at every message.
    if (readerPaused_ && sent_.size() + posted_.size() < kQueueLimit / 2 &&
        queuedBytes_ < kQueueByteLimit / 2) {
        readerPaused_ = false;
        wakeReader();
    }
    return incoming;
}

// The handler is copied under the lock and called outside it, so it may itself create or destroy
// endpoints or send. Handled is false only for an endpoint that no longer exists; a throwing
// handler still counts as handled and yields 0.
LResult BusCore::callHandler(WindowHandle window, const Message& message, bool* handled) {
    std::shared_ptr<const MessageHandler> handler;
    {
        std::lock_guard lock(endpointsMutex_);
        const auto endpoint = endpoints_.find(window);
        *handled = endpoint != endpoints_.end();
        if (*handled) handler = endpoint->second.handler;
    }
    if (!handler || !*handler) return 0;
    try {
        return (*handler)(message);
    } catch (const std::exception& exception) {
        debugOut("[BUS] The handler of " + windowText(window) + " failed: " + exception.what());
    } catch (...) {
        debugOut("[BUS] The handler of " + windowText(window) + " failed");
    }
    return 0;
}

// Only a sent message is answered, with a reply carrying its sendId to the reply socket named in
// replyTo.
void BusCore::serve(Incoming& incoming) {
    bool handled = false;
    const LResult result = callHandler(incoming.message.window, incoming.message, &handled);
    if (!incoming.message.sent) return;
    WireMessage reply;
    reply.kind = WireKind::reply;
    reply.target = incoming.replyTo;
    reply.sendId = incoming.sendId;
    reply.result = result;
    reply.handled = handled;
    std::string error;
    if (transmit(reply, Clock::now() + kPostWait, &error) != TransmitResult::delivered) {
        debugOut("[BUS] Cannot answer a message sent to " + windowText(incoming.message.window) + ": " +
                 error);
    }
}

// Serves at most Limit messages. After this call has drained the wake-up, a handler's nested loop
// gets its own through the signal below; a nested dispatch raises wakeGeneration_, so the outer
// call signals again for what remains. The final check signals when messages are left, for example
// after reaching Limit.
std::size_t BusCore::dispatch(std::size_t limit) {
    drain(dispatchWake_.get());
    const std::uint64_t generation = ++wakeGeneration_;
    bool rewoken = false;
    std::size_t served = 0;
    while (served < limit) {
        bool more = false;
        auto incoming = takeNext(false, &more);
        if (!incoming) break;
        // A handler may run a nested event loop (a modal dialog): the messages
        // behind this one must wake that loop, although this call took the wake-up.
        // Once is enough, unless a nested call has taken it since.
        if (more && (!rewoken || wakeGeneration_ != generation)) {
            signal(dispatchWake_.get());
            rewoken = true;
        }
        serve(*incoming);
        ++served;
    }
    std::lock_guard lock(queueMutex_);
    if (!sent_.empty() || !posted_.empty()) signal(dispatchWake_.get());
    return served;
}

// ---- Sending ----

TransmitResult BusCore::transmit(const WireMessage& message, Clock::time_point deadline, std::string* error) {
    // A target that no longer exists has its registry entry and socket file removed.
    const TransmitResult result = connections_.transmit(message.target, encodeWire(message), deadline, error);
    if (result == TransmitResult::noWindow) collectDead(message.target);
    return result;
}

bool BusCore::post(WireMessage message, std::string* error) {
    message.kind = WireKind::post;
    if (message.target == HWND_BROADCAST) return broadcast(message, error);
    return transmit(message, Clock::now() + kPostWait, error) == TransmitResult::delivered;
}

// Each listed window gets its own kPostWait, so a broadcast to n stuck windows can take n seconds.
// Only full queues are logged, and the result is true with Error cleared whatever happened.
bool BusCore::broadcast(const WireMessage& message, std::string* error) {
    WireMessage copy = message;
    for (const WindowInfo& window : registry_.listWindows()) {
        copy.target = window.handle;
        std::string reason;
        if (transmit(copy, Clock::now() + kPostWait, &reason) == TransmitResult::full) {
            debugOut("[BUS] A broadcast missed " + windowText(window.handle) + ": " + reason);
        }
    }
    if (error != nullptr) error->clear();
    return true;
}

bool BusCore::send(WireMessage message, unsigned flags, std::chrono::milliseconds timeout, LResult* result,
                   std::string* error) {
    auto fail = [error](std::string text) {
        if (error != nullptr) *error = std::move(text);
        return false;
    };
    if (result != nullptr) *result = 0;
    // Handle 0 and HWND_BROADCAST are refused at once.
    if (message.target == 0 || message.target == HWND_BROADCAST) {
        return fail("Cannot send to " + windowText(message.target));
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    // A window of the calling dispatch thread is served directly rather than through a socket;
    // with SMTO_BLOCK the wait below could otherwise need a reply only this thread could produce.
    if (onDispatchThread()) {
        bool local;
        {
            std::lock_guard lock(endpointsMutex_);
            local = endpoints_.count(message.target) != 0;
        }
        if (local) {  // a window of this thread: its handler is called directly
            const Message direct{message.target, message.message,     message.wParam,         message.lParam,
                                 true,           message.copyDataTag, std::move(message.data)};
            bool handled = false;
            const LResult value = callHandler(message.target, direct, &handled);
            if (result != nullptr) *result = value;
            // Handled is false when the endpoint was removed between the check above and the call.
            return handled || fail("There is no " + windowText(message.target));
        }
    }
    if (!ensureReplySocket(error)) return false;
    // The slot is placed before transmitting because accept drops any reply whose sendId has no
    // slot, and the reply may come before transmit returns.
    const std::uint64_t id = nextSendId_++;
    {
        std::lock_guard lock(queueMutex_);
        awaiting_.emplace(id, std::nullopt);
    }
    message.kind = WireKind::send;
    message.sendId = id;
    {
        std::lock_guard lock(endpointsMutex_);
        message.replyTo = replyHandle_;
    }
    // Unless SMTO_BLOCK is given, the dispatch thread serves incoming sent messages while it
    // waits, so two processes sending to each other do not both run out their timeouts.
    const bool serveIncoming = (flags & SMTO_BLOCK) == 0 && onDispatchThread();
    const bool delivered = transmit(message, deadline, error) == TransmitResult::delivered;
    std::unique_lock lock(queueMutex_);
    if (!delivered) {
        awaiting_.erase(id);
        return false;
    }
    for (;;) {
        const auto waiting = awaiting_.find(id);
        // The slot is found on every turn: accept only fills it, and only this loop erases it.
        if (waiting->second) {
            const Reply reply = *waiting->second;
            awaiting_.erase(waiting);
            // The other side answers with handled false when its endpoint was gone by the time it
            // served the message.
            if (!reply.handled) return fail(windowText(message.target) + " closed before it answered");
            if (result != nullptr) *result = reply.result;
            return true;
        }
        if (serveIncoming && !sent_.empty()) {
            lock.unlock();
            // Another thread may have taken the message meanwhile, in which case nothing is served
            // this turn.
            if (auto incoming = takeNext(true)) serve(*incoming);
            lock.lock();
            continue;
        }
        if (Clock::now() >= deadline) {
            awaiting_.erase(waiting);
            return fail(windowText(message.target) + " did not answer within " +
                        std::to_string(timeout.count()) + " ms");
        }
        // Woken by a reply from accept, by enqueue when new messages arrive, or by the deadline.
        queueChanged_.wait_until(lock, deadline);
    }
}

// ---- A removed folder ----

bool BusCore::folderStillHere() const {
    // The held folder must still be linked, and the path must still name that same device and
    // inode, not a folder made anew in its place.
    struct stat held {};
    struct stat named {};
    return fstat(dirFd_.get(), &held) == 0 && held.st_nlink > 0 && stat(dirPath_.c_str(), &named) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

void BusCore::checkFolder(std::string& buffer) {
    if (!folderStillHere()) {
        // The runtime folder, then the bus folder in it, checked as at the start.
        std::string error;
        // The runtime folder is the bus folder's path up to its last slash.
        const std::string runtime = dirPath_.substr(0, dirPath_.rfind('/'));
        const UniqueFd parent(openPrivateFolder(runtime, &error));
        const UniqueFd folder(parent.valid() ? openPrivateFolder(dirPath_, &error) : -1);
        if (!folder.valid()) {
            // The loss is logged once, until the folder can be opened again.
            if (!folderMissingTold_)
                debugOut("[BUS] The bus folder is gone and cannot be made again: " + error);
            folderMissingTold_ = true;
            return;
        }
        folderMissingTold_ = false;
        // The descriptor keeps its number, which the registry, the connections and
        // the other threads hold; each call sees the old folder or the new one.
        if (dup3(folder.get(), dirFd_.get(), O_CLOEXEC) < 0) return;
        debugOut("[BUS] The bus folder " + dirPath_ + " was removed: it is made again");
        registry_.restoreNames();
    }
    // Runs on every check, not only after the folder came back, so single socket or info files
    // removed from an intact folder are made again too.
    restoreEndpoints(buffer);
}

// Runs on the reader thread, so a replaced socket can be closed here at once: no poll is holding
// it. Handles and published entries are copied under the lock, and the files are checked and made
// without it.
void BusCore::restoreEndpoints(std::string& buffer) {
    std::vector<WindowHandle> handles;
    std::vector<WindowInfo> published;
    WindowHandle replyHandle;
    {
        std::lock_guard lock(endpointsMutex_);
        replyHandle = replyHandle_;
        for (const auto& [handle, fd] : sockets_)
            handles.push_back(handle);
        for (const auto& [handle, endpoint] : endpoints_) {
            if (endpoint.published) published.push_back(*endpoint.published);
        }
    }
    for (const WindowHandle handle : handles) {
        struct stat info {};
        // Any stat failure other than ENOENT leaves the socket as it is.
        if (fstatat(dirFd_.get(), socketFileName(handle).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT) {
            continue;
        }
        std::string error;
        UniqueFd fresh = registry_.reserveHandle(handle, &error) ? bindAt(handle, &error) : UniqueFd();
        if (!fresh.valid()) {
            debugOut("[BUS] Cannot bind " + windowText(handle) + " again: " + error);
            continue;
        }
        UniqueFd former;
        {
            std::lock_guard lock(endpointsMutex_);
            const auto socket = sockets_.find(handle);
            if (socket == sockets_.end()) continue;  // destroyed meanwhile
            former = std::exchange(socket->second, std::move(fresh));
            ++socketsVersion_;
        }
        // What reached the former socket is still served.
        drainSocket(former.get(), handle, handle == replyHandle, buffer);
    }
    for (const WindowInfo& info : published) {
        struct stat entry {};
        if (fstatat(dirFd_.get(), infoFileName(info.handle).c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT) {
            continue;
        }
        std::lock_guard lock(endpointsMutex_);
        const auto endpoint = endpoints_.find(info.handle);
        // Publishes what the endpoint holds now, not the copy taken above, since its caption may
        // have changed meanwhile.
        if (endpoint == endpoints_.end() || !endpoint->second.published) continue;
        std::string error;
        if (!registry_.publishWindow(*endpoint->second.published, &error))
            debugOut("[BUS] Cannot publish " + windowText(info.handle) + " again: " + error);
    }
}

// ---- Finding windows and clearing up after dead ones ----

WindowHandle BusCore::findWindow(std::optional<std::string_view> className,
                                 std::optional<std::string_view> caption) {
    // The highest handle is tried first and names are compared with case folded; the first one a
    // new connection reaches is returned, and entries surely gone are cleared on the way.
    std::vector<WindowInfo> windows = registry_.listWindows();
    std::sort(windows.begin(), windows.end(),
              [](const auto& a, const auto& b) { return a.handle > b.handle; });
    for (const WindowInfo& window : windows) {
        if (className && foldCase(*className) != foldCase(window.className)) continue;
        if (caption && foldCase(*caption) != foldCase(window.caption)) continue;
        bool gone = false;
        if (connections_.reachable(window.handle, &gone)) return window.handle;
        if (gone) collectDead(window.handle);
    }
    return 0;
}

// True only when a new connection to the handle succeeds; a kept connection would not show a peer
// that has gone.
bool BusCore::windowExists(WindowHandle handle) {
    bool gone = false;
    return connections_.reachable(handle, &gone);
}

// Only called for a handle nobody is bound to: its process ended without clearing up.
void BusCore::collectDead(WindowHandle handle) {
    registry_.withdrawWindow(handle);
    unlinkat(dirFd_.get(), socketFileName(handle).c_str(), 0);
}

// Only names of a decimal handle followed by exactly ".sock" are checked: "42.sock" gives 42,
// while "42.sock.old" and "x.sock" are skipped. Only a socket that is surely gone is removed.
void BusCore::sweepDeadSockets() {
    for (const std::string& name : folderEntryNames(dirFd_.get())) {
        WindowHandle handle = 0;
        const auto [end, code] = std::from_chars(name.data(), name.data() + name.size(), handle);
        if (code != std::errc() || name.c_str() + name.size() - end != 5 || std::strcmp(end, ".sock") != 0)
            continue;
        bool gone = false;
        if (!connections_.reachable(handle, &gone) && gone) collectDead(handle);
    }
}

}  // namespace tw::platform
