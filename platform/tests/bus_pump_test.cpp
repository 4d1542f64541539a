// The Qt layer: messages reach their windows on the GUI thread from its event loop.
#include "platform/qt/bus_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "platform/message_bus.h"
#include "testsupport/wmsg_window.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;
using testing::PeerProcess;

struct Received {
    LParam lParam;
    bool onGuiThread;
    int depth;  // nested event loops running around the handler
};

// Runs the event loop until Done holds or Timeout passes.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    check.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

TEST(BusPump, DeliversOnTheGuiThreadInArrivalOrder) {
    BusPump pump;
    ASSERT_TRUE(pump.isActive());
    std::vector<Received> received;
    const auto window = WindowEndpoint::create("Pumped", "", [&](const Message& message) {
        received.push_back({message.lParam, QThread::currentThread() == qApp->thread(), 0});
        return 0;
    });
    ASSERT_NE(window, nullptr);
    PeerProcess sender(WMSG,
                       {"post", std::to_string(window->handle()), "WM_USER", "0", "0", "--repeat", "2000"});
    ASSERT_TRUE(runUntil([&] { return received.size() >= 2000; }));
    ASSERT_EQ(received.size(), 2000u);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(received[i].lParam, i);
        ASSERT_TRUE(received[i].onGuiThread);
    }
}

TEST(BusPump, KeepsDeliveringInsideAModalLoop) {
    BusPump pump;
    std::vector<Received> received;
    int depth = 0;
    constexpr int kCount = 300;
    const auto window = WindowEndpoint::create("Modal", "", [&](const Message& message) {
        received.push_back({message.lParam, true, depth});
        if (message.lParam == 0) {
            // What a modal dialog opened by a handler does: a nested event loop
            // that runs until the rest has come.
            ++depth;
            runUntil([&] { return received.size() >= kCount; });
            --depth;
        }
        return 0;
    });
    ASSERT_NE(window, nullptr);
    PeerProcess sender(WMSG, {"post", std::to_string(window->handle()), "WM_USER", "0", "0", "--repeat",
                              std::to_string(kCount)});
    // All of them wait before the first is served, so only the loop's own wake-ups
    // can bring the rest into the modal loop.
    ASSERT_EQ(sender.wait(), 0);
    ASSERT_TRUE(runUntil([&] { return received.size() >= kCount && depth == 0; }));
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(received[i].lParam, i);
        if (i > 0) {
            ASSERT_EQ(received[i].depth, 1) << "message " << i << " waited for the modal loop to end";
        }
    }
}

TEST(BusPump, AnswersASendWhileAModalLoopRuns) {
    BusPump pump;
    bool inModal = false;
    bool answered = false;
    std::unique_ptr<PeerProcess> sender;
    std::unique_ptr<WindowEndpoint> window;
    window = WindowEndpoint::create("Modal", "", [&](const Message& message) -> LResult {
        if (message.sent) {
            answered = true;
            return inModal ? 77 : 1;
        }
        // A posted message opens a "modal dialog"; the agent's status query comes
        // while it runs.
        inModal = true;
        sender = std::make_unique<PeerProcess>(
            WMSG,
            std::vector<std::string>{"send", std::to_string(window->handle()), "WM_APP+110", "10201", "1"});
        runUntil([&] { return answered; });
        inModal = false;
        return 0;
    });
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PostMessage(window->handle(), WM_USER, 0, 0));
    ASSERT_TRUE(runUntil([&] { return answered && !inModal; }));
    EXPECT_EQ(sender->readLine(), "77");
    EXPECT_EQ(sender->wait(), 0);
}

}  // namespace
}  // namespace tw::platform
