#include "adminserver/paced_server.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "adminserver/paced_stream.h"
#include "adminserver/request_gate.h"

namespace tw {

// The task queue httplib hands each accepted connection to. It takes the
// connection at once, on httplib's accepting thread, into the gate; the requests
// that come are answered by worker threads, started as needed up to maxAnswering
// and kept for the next ones.
class PacedServer::Dispatcher : public httplib::TaskQueue {
  public:
    explicit Dispatcher(PacedServer& server)
        : server_(server),
          gate_(server.limits_, [this](int socket, std::size_t headBytes, std::size_t served) {
              work([this, socket, headBytes, served] { server_.answer(socket, headBytes, served); });
          }) {}

    void enqueue(std::function<void()> task) override { task(); }

    void shutdown() override {
        const std::uint64_t one = 1;
        if (::write(server_.stopping_.get(), &one, sizeof one) < 0) {
            // An eventfd of ours cannot be full.
        }
        gate_.stop();  // no new requests: the workers finish those in hand
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    RequestGate& gate() { return gate_; }

  private:
    void work(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            if (idle_ < tasks_.size() && threads_.size() < server_.limits_.maxAnswering)
                threads_.emplace_back([this] { serve(); });
        }
        changed_.notify_one();
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            --idle_;
            if (tasks_.empty()) return;  // stopping, with nothing left
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    PacedServer& server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    RequestGate gate_;  // last: it calls work() until it is gone
};

PacedServer::PacedServer(const ConnectionLimits& limits)
    : limits_(limits), stopping_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    new_task_queue = [this] { return dispatcher_ = new Dispatcher(*this); };
}

void PacedServer::widenBacklog() {
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool PacedServer::process_and_close_socket(socket_t sock) {
    dispatcher_->gate().admit(sock, 0);
    return true;
}

void PacedServer::answer(int socket, std::size_t headBytes, std::size_t served) {
    PacedStream stream(socket, stopping_.get(), limits_, headBytes);
    bool closed = false;
    bool body = false;
    const bool last = served + 1 >= limits_.maxRequestsPerConnection || svr_sock_ == INVALID_SOCKET;
    const bool answered = process_request(stream, last, closed, [&body](httplib::Request& request) {
        body = request.get_header_value<std::uint64_t>("Content-Length") > 0 ||
               request.has_header("Transfer-Encoding");
    });
    // No body is ever read: one sent would pass for the next request.
    if (answered && !closed && !last && !body && !stream.gaveUp()) {
        dispatcher_->gate().admit(socket, served + 1);
        return;
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

}  // namespace tw
