#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "reporter/core/wait_with_messages.h"

class QThread;

// A worker thread that runs one method with one number. The object is owned by
// whoever made it and stays valid until it is destroyed, which waits for the
// thread to end, so a later wait or stop never meets a released worker. It must
// not be destroyed by its own thread.
namespace tw {

using TThreadMethod = std::function<void(int value)>;

class TVettSimpleThread {
  public:
    // Stores Method and Value; with Start the thread begins at once.
    TVettSimpleThread(int value, bool start, TThreadMethod method);
    virtual ~TVettSimpleThread();
    TVettSimpleThread(const TVettSimpleThread&) = delete;
    TVettSimpleThread& operator=(const TVettSimpleThread&) = delete;

    // Begins a thread made without Start; nothing when it has begun already.
    void Start();
    // Asks the method (which looks at Terminated between its steps) to end early.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Set once the thread has ended.
    TVettEvent& Handle() { return ended_; }

    // Who hears of a failure that escaped the method (its message; called on the
    // worker). Without one the message goes to the debug output.
    void SetOnFailure(std::function<void(const std::string& message)> handler);

  protected:
    struct DeferStart {};
    // For subclasses, which start the thread themselves once they are complete.
    TVettSimpleThread(int value, TThreadMethod method, DeferStart);

    // What the thread does: here, the method once.
    virtual void Execute();

    // Calls the stored method, if any, with the stored value; a failure inside it
    // is reported and does not end the thread.
    void RunMethod();
    void StoreMethod(int value, TThreadMethod method);
    bool HasMethod() const;
    bool Started() const;
    // Waits, keeping this thread's events flowing, until the thread has ended.
    void WaitForEnd();
    bool OnOwnThread() const;

  private:
    void reportFailure(const std::string& message);

    mutable std::mutex lock_;  // guards the stored method, its value, the handler and the start
    TThreadMethod method_;
    int value_ = 0;
    std::function<void(const std::string&)> onFailure_;
    std::atomic<bool> terminated_ = false;
    TVettEvent ended_{TVettEvent::ManualReset};
    std::unique_ptr<QThread> thread_;
};

}  // namespace tw
