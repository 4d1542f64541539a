#pragma once

#include "reporter/core/simple_thread.h"

// A worker that stays alive between jobs: it runs its method, then sleeps until
// Queue wakes it to run the method stored last. Every Queue made before a run
// begins is served by that run; a Queue during a run makes one more run, however
// many came. Stop is seen between two runs.
namespace tw {

class TVettStayAliveThread : public TVettSimpleThread {
  public:
    // With Start and a Method the first run begins at once.
    TVettStayAliveThread(int value, bool start, TThreadMethod method);
    // Stops the worker and waits for it.
    ~TVettStayAliveThread() override;

    // Stores Method and Value, wakes the worker and begins its thread when it has
    // not begun. False, and nothing queued, once Stop has been asked for.
    bool Queue(int value, TThreadMethod method);
    // Asks the worker to end, wakes it and waits, keeping this thread's events
    // flowing, until it has ended (after the method that runs now has returned).
    // On the worker itself it only asks. Safe to call more than once.
    void Stop();

  protected:
    void Execute() override;

  private:
    TVettEvent wake_{TVettEvent::AutoReset};
};

}  // namespace tw
