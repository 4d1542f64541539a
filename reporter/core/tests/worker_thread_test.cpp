/*
 * Tests WaitWithMessages and the two worker thread classes. WaitWithMessages waits on a TVettEvent
 * while serving the calling thread's Qt events and returns kWaitObject0, kWaitTimeout or
 * kWaitFailed. TVettSimpleThread runs its method once when started and reports an exception
 * through SetOnFailure. TVettStayAliveThread can run at once, then runs the last queued method
 * once per wake-up, folding queues made during a run into one more run. Its Stop waits for the
 * current run while still serving GUI events. Recorder logs each run as tag*1000+value and can
 * hold one run open so that tests can act during it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "reporter/core/stay_alive_thread.h"
#include "reporter/core/wait_with_messages.h"
#include "testsupport/wait_until.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

// Long enough never to pass in a healthy run; a failing test ends instead of hanging.
constexpr uint32_t kPatience = 20000;

// Runs Work on the GUI thread from its event queue.
void postToGui(std::function<void()> work) {
    // A queued invocation puts the work on the application object's event queue; it runs only when
    // that thread processes events.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

TEST(WaitWithMessages, AnswersByTheEventsState) {
    TVettEvent autoEvent(TVettEvent::AutoReset);
    TVettEvent manualEvent(TVettEvent::ManualReset, true);

    // A null event fails at once instead of waiting for ever. A timeout of 0 only polls.
    EXPECT_EQ(WaitWithMessages(nullptr, kInfinite), kWaitFailed);
    EXPECT_EQ(WaitWithMessages(&autoEvent, 0), kWaitTimeout);
    EXPECT_EQ(WaitWithMessages(&autoEvent, 30), kWaitTimeout);

    autoEvent.Set();
    EXPECT_EQ(WaitWithMessages(&autoEvent, 0), kWaitObject0);
    // An auto-reset event is cleared by the wait that sees it.
    EXPECT_EQ(WaitWithMessages(&autoEvent, 0), kWaitTimeout) << "an auto-reset event lets one wait through";

    EXPECT_EQ(WaitWithMessages(&manualEvent, 0), kWaitObject0);
    EXPECT_EQ(WaitWithMessages(&manualEvent, 0), kWaitObject0) << "a manual-reset event stays set";
    manualEvent.Reset();
    EXPECT_EQ(WaitWithMessages(&manualEvent, 0), kWaitTimeout);
}

TEST(WaitWithMessages, KeepsTheGuiThreadsEventsFlowing) {
    // The event is set by work queued on this very thread: only a wait that
    // processes the thread's events can ever see it.
    TVettEvent event(TVettEvent::AutoReset);
    int served = 0;
    // Both items are posted before the wait. served being 1 shows the earlier item ran as well, in
    // queue order.
    postToGui([&] { ++served; });
    postToGui([&] { event.Set(); });
    EXPECT_EQ(WaitWithMessages(&event, kPatience), kWaitObject0);
    EXPECT_EQ(served, 1);
}

TEST(WaitWithMessages, WakesWhenAnotherThreadSetsTheEvent) {
    // Without and with an event loop on the waiting thread.
    TVettEvent event(TVettEvent::AutoReset);
    // A plain std::thread has no event loop, and the wait must still wake there.
    std::thread plain([&] { EXPECT_EQ(WaitWithMessages(&event, kPatience), kWaitObject0); });
    // The sleep lets the wait begin first; an auto-reset event set before the wait would also let
    // it through.
    std::this_thread::sleep_for(20ms);
    event.Set();
    plain.join();

    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        event.Set();
    });
    // This half waits on the GUI thread with no time limit.
    EXPECT_EQ(WaitWithMessages(&event, kInfinite), kWaitObject0);
    setter.join();
}

TEST(TVettSimpleThread, RunsTheMethodOnceWithItsValueWhenStarted) {
    std::atomic<int> runs = 0;
    std::atomic<int> seen = 0;
    // false: the thread does not start until Start is called.
    TVettSimpleThread thread(42, false, [&](int value) {
        seen = value;
        ++runs;
    });
    // The handle is set only when the method has finished.
    EXPECT_EQ(WaitWithMessages(&thread.Handle(), 30), kWaitTimeout) << "not started yet";
    EXPECT_EQ(runs, 0);
    thread.Start();
    // A second Start does not run the method again; runs stays 1.
    thread.Start();
    EXPECT_EQ(WaitWithMessages(&thread.Handle(), kPatience), kWaitObject0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, 42);
}

TEST(TVettSimpleThread, AFailureInTheMethodIsReportedNotThrown) {
    std::mutex lock;
    std::string reported;
    TVettSimpleThread thread(0, false, [](int) { throw std::runtime_error("Process Aborted"); });
    // The callback is set before Start so it is in place when the method throws.
    thread.SetOnFailure([&](const std::string& message) {
        std::lock_guard guard(lock);
        reported = message;
    });
    thread.Start();
    ASSERT_EQ(WaitWithMessages(&thread.Handle(), kPatience), kWaitObject0);
    // The handle being set means the callback has run; the lock still guards the read.
    std::lock_guard guard(lock);
    EXPECT_EQ(reported, "Process Aborted");
}

// A method that records its runs and can be held inside a run until released.
class Recorder {
  public:
    TThreadMethod method(int tag) {
        // E.g. tag 2 with value 7 is recorded as 2007.
        return [this, tag](int value) {
            {
                std::lock_guard guard(lock_);
                runs_.push_back(tag * 1000 + value);
            }
            started_.Set();
            // exchange clears the flag, so only one run is held; later runs go straight through.
            if (holdNext_.exchange(false)) WaitWithMessages(&release_, kPatience);
        };
    }
    void holdNextRun() { holdNext_ = true; }
    void release() { release_.Set(); }
    bool awaitStart() { return WaitWithMessages(&started_, kPatience) == kWaitObject0; }
    bool awaitRuns(size_t count) {
        // Polls until at least Count runs are recorded, bounded by WaitUntil.
        return testing::WaitUntil([&] { return runs().size() >= count; });
    }
    std::vector<int> runs() {
        std::lock_guard guard(lock_);
        return runs_;
    }

  private:
    std::mutex lock_;
    std::vector<int> runs_;
    std::atomic<bool> holdNext_ = false;
    TVettEvent started_{TVettEvent::AutoReset};
    TVettEvent release_{TVettEvent::AutoReset};
};

TEST(TVettStayAliveThread, RunsAtOnceThenEachQueueRunsTheMethodStoredLast) {
    Recorder recorder;
    // true: the first run happens at once with value 1, giving 1001.
    TVettStayAliveThread worker(1, true, recorder.method(1));
    ASSERT_TRUE(recorder.awaitRuns(1));
    EXPECT_EQ(recorder.runs(), std::vector<int>({1001}));

    ASSERT_TRUE(worker.Queue(7, recorder.method(2)));
    ASSERT_TRUE(recorder.awaitRuns(2));
    EXPECT_EQ(recorder.runs(), std::vector<int>({1001, 2007}));
    worker.Stop();
    // Stop starts no further run.
    EXPECT_EQ(recorder.runs().size(), 2u) << "stopping runs nothing more";
}

TEST(TVettStayAliveThread, TwoQueuesDuringARunMakeOneMoreRun) {
    // Send pressed twice quickly during the build: the send runs once after it.
    Recorder recorder;
    recorder.holdNextRun();
    TVettStayAliveThread worker(0, true, recorder.method(1));
    ASSERT_TRUE(recorder.awaitStart());
    // Both queues arrive while the first run is held. The second replaces the first's method and
    // value, so one run follows, giving 3002.
    worker.Queue(1, recorder.method(2));
    worker.Queue(2, recorder.method(3));
    recorder.release();
    ASSERT_TRUE(recorder.awaitRuns(2));
    // Stop comes before the check, so a later extra run would not be missed.
    worker.Stop();
    EXPECT_EQ(recorder.runs(), std::vector<int>({1000, 3002}));
}

TEST(TVettStayAliveThread, AQueueBeforeTheThreadBeginsRunsOnce) {
    Recorder recorder;
    // No method and no run at start, so only the queued run should appear, giving 4005.
    TVettStayAliveThread worker(0, false, nullptr);
    EXPECT_EQ(recorder.runs().size(), 0u);
    ASSERT_TRUE(worker.Queue(5, recorder.method(4)));
    ASSERT_TRUE(recorder.awaitRuns(1));
    // A second run would have come at once from a wake-up left over by the Queue.
    std::this_thread::sleep_for(50ms);
    worker.Stop();
    EXPECT_EQ(recorder.runs(), std::vector<int>({4005}));
}

TEST(TVettStayAliveThread, StopWhileARunGoesOnReturnsAfterTheMethodHasReturned) {
    Recorder recorder;
    recorder.holdNextRun();
    TVettStayAliveThread worker(0, true, recorder.method(1));
    ASSERT_TRUE(recorder.awaitStart());
    // Terminated stays false until Stop is called.
    EXPECT_FALSE(worker.Terminated());
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        recorder.release();
    });
    // Stop blocks until the releaser frees the held run about 50 ms later.
    worker.Stop();
    EXPECT_TRUE(worker.Terminated());
    EXPECT_EQ(WaitWithMessages(&worker.Handle(), 0), kWaitObject0) << "the thread has ended";
    releaser.join();
    // After Stop, Queue refuses and returns false. A second Stop is also called and must return.
    EXPECT_FALSE(worker.Queue(0, recorder.method(2))) << "nothing is queued after Stop";
    worker.Stop();
    EXPECT_EQ(recorder.runs(), std::vector<int>({1000}));
}

TEST(TVettStayAliveThread, StopKeepsTheGuiThreadServingWhatTheWorkerWaitsFor) {
    // The method needs the GUI thread to answer before it can end; Stop on the GUI
    // thread must keep serving it, or the two wait for each other for ever.
    TVettEvent answered(TVettEvent::AutoReset);
    TVettEvent running(TVettEvent::AutoReset);
    std::atomic<int> outcome = -2;
    // The method can end only once the GUI thread runs the posted item, so Stop, called on the GUI
    // thread, must process events while it waits.
    TVettStayAliveThread worker(0, true, [&](int) {
        running.Set();
        postToGui([&] { answered.Set(); });
        outcome = WaitWithMessages(&answered, kPatience);
    });
    ASSERT_EQ(WaitWithMessages(&running, kPatience), kWaitObject0);
    worker.Stop();
    EXPECT_EQ(outcome, kWaitObject0);
}

TEST(TVettStayAliveThread, AFailureInAQueuedMethodLeavesTheWorkerUsable) {
    std::mutex lock;
    std::vector<std::string> failures;
    Recorder recorder;
    TVettEvent failed(TVettEvent::AutoReset);
    TVettStayAliveThread worker(0, false, nullptr);
    worker.SetOnFailure([&](const std::string& message) {
        {
            std::lock_guard guard(lock);
            failures.push_back(message);
        }
        failed.Set();
    });
    worker.Queue(0,
                 [](int) { throw std::runtime_error("TFrmMain.SendReport: Failed to connect to server"); });
    ASSERT_EQ(WaitWithMessages(&failed, kPatience), kWaitObject0);
    ASSERT_TRUE(worker.Queue(3, recorder.method(5)));
    ASSERT_TRUE(recorder.awaitRuns(1));
    worker.Stop();
    // Only the later run is recorded, as 5003, with one failure message.
    EXPECT_EQ(recorder.runs(), std::vector<int>({5003}));
    std::lock_guard guard(lock);
    EXPECT_EQ(failures, std::vector<std::string>({"TFrmMain.SendReport: Failed to connect to server"}));
}

TEST(TVettStayAliveThread, TheMethodSeesTheStopRequestBetweenItsSteps) {
    // A build checks the request between its steps and ends early.
    std::atomic<int> steps = 0;
    TVettEvent firstStep(TVettEvent::AutoReset);
    TVettStayAliveThread* self = nullptr;
    TVettStayAliveThread worker(0, false, nullptr);
    // The pointer is set after construction so the queued method can ask the worker whether it was
    // told to stop.
    self = &worker;
    worker.Queue(0, [&](int) {
        // The method checks Terminated before each 1 ms step and ends early once Stop has been
        // called.
        for (int step = 0; step < 100000 && !self->Terminated(); ++step) {
            ++steps;
            firstStep.Set();
            std::this_thread::sleep_for(1ms);
        }
    });
    ASSERT_EQ(WaitWithMessages(&firstStep, kPatience), kWaitObject0);
    worker.Stop();
    EXPECT_LT(steps, 100000);
}

}  // namespace
}  // namespace tw
