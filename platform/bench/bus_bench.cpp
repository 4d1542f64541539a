// Message-bus figures between two processes: post-to-handler latency (one message
// in flight at a time, as the protocol's status traffic is) and posts per second
// (the sender posting as fast as it can), served by the plain dispatch loop and by
// the Qt pump. The sender is this program started again with --sender.
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_bus.h"
#include "platform/process.h"
#include "platform/qt/bus_pump.h"

namespace {

using namespace tw::platform;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Round trips timed one at a time for the latency figures, then messages posted back to back for
// the rate; the receiver checks that exactly kPings latencies and kFlood posts arrived.
constexpr int kPings = 20000;
constexpr int kFlood = 200000;

// The latency subtracts the sender's reading, carried in lParam, from the receiver's, so both
// processes must read the same steady clock; only differences of these values mean anything.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Sender and receiver each build their own copy; the benchmark relies on one name giving the same
// number in both processes, since the numbers are compared across them.
struct Messages {
    std::uint32_t hello = RegisterWindowMessage("BenchHello");  // wParam: the sender's window
    std::uint32_t ping = RegisterWindowMessage("BenchPing");    // wParam: number, lParam: time sent
    std::uint32_t ack = RegisterWindowMessage("BenchAck");
    std::uint32_t flood = RegisterWindowMessage("BenchFlood");  // lParam: number
};

// Serves this process's windows until Done holds; false when it took too long.
using ServeLoop = std::function<bool(const std::function<bool()>& done)>;

// Sleeps up to 100 ms for a message, then dispatches what came; the 120 s deadline bounds a whole
// phase rather than one wait.
bool plainLoop(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + 120s;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        WaitMessage(100ms);
        DispatchMessages();
    }
    return true;
}

bool qtLoop(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + 120s;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

// Announces its window with hello, then sends each ping only after the ack of the one before has
// come back, then posts the whole flood without waiting for anything.
int runSender(WindowHandle receiver) {
    const Messages messages;
    // Starts at -1 so that ping 0 does not count as acknowledged before its ack arrives.
    int acked = -1;
    const auto window = WindowEndpoint::create("BusBenchSender", "", [&](const Message& message) -> LResult {
        if (message.message == messages.ack) acked = static_cast<int>(message.wParam);
        return 0;
    });
    if (!window || !PostMessage(receiver, messages.hello, window->handle(), 0)) return 1;
    for (int i = 0; i < kPings; ++i) {
        if (!PostMessage(receiver, messages.ping, static_cast<WParam>(i), nowNs())) return 1;
        if (!plainLoop([&] { return acked == i; })) return 1;
    }
    for (int i = 0; i < kFlood; ++i) {
        // A failed post ends the sender with exit code 1, which the receiver reports as a failed
        // sender.
        if (!PostMessage(receiver, messages.flood, 0, i)) {
            std::fprintf(stderr, "post %d failed: %s\n", i, lastBusError().c_str());
            return 1;
        }
    }
    return 0;
}

// Takes the values by copy, sorts them and picks index floor(fraction × (n − 1)): with 20000
// values, 0.5 gives index 9999, 0.99 gives 19799 and 1.0 the last, the maximum.
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

bool runReceiver(const char* loopName, const ServeLoop& serve) {
    const Messages messages;
    WindowHandle sender = 0;
    std::vector<double> latenciesUs;
    latenciesUs.reserve(kPings);
    int flooded = 0;
    bool inOrder = true;
    Clock::time_point floodStart;
    Clock::time_point floodEnd;
    const auto window =
        WindowEndpoint::create("BusBenchReceiver", "", [&](const Message& message) -> LResult {
            if (message.message == messages.hello) {
                sender = static_cast<WindowHandle>(message.wParam);
            } else if (message.message == messages.ping) {
                // Microseconds from the sender's post to this handler.
                latenciesUs.push_back(static_cast<double>(nowNs() - message.lParam) / 1000.0);
                // Echoes the ping's number, which the sender compares with its loop counter before
                // sending the next ping.
                PostMessage(sender, messages.ack, message.wParam, 0);
            } else if (message.message == messages.flood) {
                if (flooded == 0) floodStart = Clock::now();
                // Flood numbers must arrive as 0, 1, 2, …; one gap or swap marks the whole run out
                // of order.
                inOrder = inOrder && message.lParam == flooded;
                ++flooded;
                // Updated on every flood message, so the rate spans the first arrival to the last.
                floodEnd = Clock::now();
            }
            return 0;
        });
    if (!window) return false;
    // The child gets this window's handle in decimal, which main parses back with stoul.
    const auto child = startProcess("/proc/self/exe", {"--sender", std::to_string(window->handle())});
    if (!child) return false;
    // The first phase ends when all posts arrived or the sender exited; the second then serves
    // what is still queued, until 5 s after the last flood arrival; if none arrived at all, it
    // ends at once.
    const bool served = serve([&] { return flooded == kFlood || !child->isRunning(); }) &&
                        serve([&] { return flooded == kFlood || Clock::now() > floodEnd + 5s; });
    // The sender counts as ok only when waitForExit gives 0 within 60 s.
    const bool senderOk = child->waitForExit(60s) == 0;
    if (!served || !senderOk || latenciesUs.size() != static_cast<std::size_t>(kPings)) {
        std::printf("%s: FAILED (sender %s, %zu pings, %d of %d posts)\n", loopName,
                    senderOk ? "ok" : "failed", latenciesUs.size(), flooded, kFlood);
        return false;
    }
    // kFlood divided by the seconds from the first flood arrival to the last gives posts per
    // second.
    const double seconds = std::chrono::duration<double>(floodEnd - floodStart).count();
    std::printf("%s: latency median %.1f us, p99 %.1f us, max %.1f us (%d messages one at a time)\n",
                loopName, percentile(latenciesUs, 0.5), percentile(latenciesUs, 0.99),
                percentile(latenciesUs, 1.0), kPings);
    std::printf("%s: %.0f posts per second, %d of %d delivered, %s\n", loopName, kFlood / seconds, flooded,
                kFlood, inOrder ? "in order" : "OUT OF ORDER");
    std::fflush(stdout);
    return flooded == kFlood && inOrder;
}

}  // namespace

// The same program plays both roles: with --sender and a handle it is the sender, otherwise the
// receiver, which runs both loops in turn, each with a sender of its own.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--sender") == 0) {
        return runSender(static_cast<WindowHandle>(std::stoul(argv[2])));
    }
    QCoreApplication app(argc, argv);
    BusPump pump;
    bool ok = runReceiver("dispatch loop", plainLoop);
    // The Qt run is called before ok is tested, so it runs even when the dispatch-loop run failed.
    ok = runReceiver("Qt pump", qtLoop) && ok;
    return ok ? 0 : 1;
}
