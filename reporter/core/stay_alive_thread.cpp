#include "reporter/core/stay_alive_thread.h"

namespace tw {

TVettStayAliveThread::TVettStayAliveThread(int value, bool start, TThreadMethod method)
    : TVettSimpleThread(value, std::move(method), DeferStart{}) {
    if (start && HasMethod()) Start();
}

TVettStayAliveThread::~TVettStayAliveThread() {
    Stop();
}

bool TVettStayAliveThread::Queue(int value, TThreadMethod method) {
    if (Terminated()) return false;
    StoreMethod(value, std::move(method));
    wake_.Set();
    Start();
    return true;
}

void TVettStayAliveThread::Stop() {
    Terminate();
    wake_.Set();
    if (!OnOwnThread()) WaitForEnd();
}

void TVettStayAliveThread::Execute() {
    for (;;) {
        // The run about to begin serves every Queue made so far; only a Queue from
        // here on wakes the worker again.
        wake_.Reset();
        if (Terminated()) return;
        RunMethod();
        WaitWithMessages(&wake_, kInfinite);
    }
}

}  // namespace tw
