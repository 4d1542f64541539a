/*
 * Runs a stored method with a stored number on a Qt thread. The constructors store both, Start
 * creates the thread once, and the thread runs Execute and then sets ended_, which WaitForEnd and
 * the destructor wait on before joining the thread. One mutex guards the method, the value, the
 * handler and the thread pointer, and each is copied out before use, so the method and the handler
 * run without it held.
 */
#include "reporter/core/simple_thread.h"

#include <QThread>
#include <exception>

#include "platform/debug_sink.h"

namespace tw {

TVettSimpleThread::TVettSimpleThread(int value, bool start, TThreadMethod method)
    : TVettSimpleThread(value, std::move(method), DeferStart{}) {
    if (start) Start();
}

TVettSimpleThread::TVettSimpleThread(int value, TThreadMethod method, DeferStart)
    : method_(std::move(method)), value_(value) {}

TVettSimpleThread::~TVettSimpleThread() {
    // A subclass has waited already; this covers the plain one-shot thread.
    if (!OnOwnThread()) WaitForEnd();
}

void TVettSimpleThread::Start() {
    std::lock_guard lock(lock_);
    // The lock and this check let only the first of several callers create a thread.
    if (thread_) return;
    thread_.reset(QThread::create([this] {
        Execute();
        // Set once Execute has returned, whatever it did, so waiters wake when the work is over.
        ended_.Set();
    }));
    thread_->start();
}

void TVettSimpleThread::SetOnFailure(std::function<void(const std::string& message)> handler) {
    std::lock_guard lock(lock_);
    onFailure_ = std::move(handler);
}

void TVettSimpleThread::Execute() {
    RunMethod();
}

void TVettSimpleThread::RunMethod() {
    TThreadMethod method;
    int value = 0;
    {
        std::lock_guard lock(lock_);
        // Copies taken under the lock let StoreMethod run during the call and let the method use
        // the object's locked members without deadlock.
        method = method_;
        value = value_;
    }
    if (!method) return;
    try {
        method(value);
    } catch (const std::exception& failure) {
        reportFailure(failure.what());
    } catch (...) {
        reportFailure("an unknown failure");
    }
}

void TVettSimpleThread::StoreMethod(int value, TThreadMethod method) {
    std::lock_guard lock(lock_);
    method_ = std::move(method);
    value_ = value;
}

bool TVettSimpleThread::HasMethod() const {
    std::lock_guard lock(lock_);
    return static_cast<bool>(method_);
}

bool TVettSimpleThread::Started() const {
    std::lock_guard lock(lock_);
    return thread_ != nullptr;
}

void TVettSimpleThread::WaitForEnd() {
    if (!Started()) return;
    // Waits on the event while messages keep flowing, then joins the thread so it has fully ended
    // before the object can go.
    WaitWithMessages(&ended_, kInfinite);
    thread_->wait();
}

bool TVettSimpleThread::OnOwnThread() const {
    std::lock_guard lock(lock_);
    return thread_ && QThread::currentThread() == thread_.get();
}

void TVettSimpleThread::reportFailure(const std::string& message) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(lock_);
        handler = onFailure_;
    }
    if (!handler) {
        platform::debugOut("Worker thread: the method failed: " + message);
        return;
    }
    try {
        handler(message);
    } catch (...) {
        platform::debugOut("Worker thread: the failure handler failed for: " + message);
    }
}

}  // namespace tw
