#include "platform/named_mutex.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/runtime_folder.h"
#include "testsupport/wmsg_window.h"

namespace tw::platform {
namespace {

constexpr const char* kConsoleMutex = "E498FACF-977E-4736-BA5F-B05690A53D6C";

TEST(NamedMutex, OneHolderAtATimeWithinAProcess) {
    auto first = NamedMutex::acquire(kConsoleMutex);
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::filesystem::exists(runtimeFolder() + "/" + kConsoleMutex + ".lock"));
    NamedMutex::Failure failure = NamedMutex::Failure::error;
    EXPECT_FALSE(NamedMutex::acquire(kConsoleMutex, &failure));
    EXPECT_EQ(failure, NamedMutex::Failure::heldElsewhere);
    EXPECT_TRUE(NamedMutex::acquire("B696CACB-A2A7-4E67-AA93-FAC6DE7C4839"));  // another name is another lock
    first.reset();
    EXPECT_TRUE(NamedMutex::acquire(kConsoleMutex));
}

TEST(NamedMutex, ASecondProcessIsRefusedUntilTheHolderIsKilled) {
    testing::PeerProcess holder(BUS_PEER, {"hold-mutex", kConsoleMutex});
    ASSERT_EQ(holder.readLine(), "held");
    NamedMutex::Failure failure = NamedMutex::Failure::error;
    EXPECT_FALSE(NamedMutex::acquire(kConsoleMutex, &failure));
    EXPECT_EQ(failure, NamedMutex::Failure::heldElsewhere);

    holder.signal(SIGKILL);
    ASSERT_TRUE(holder.wait());
    EXPECT_TRUE(NamedMutex::acquire(kConsoleMutex));

    // And the other way round: while this process holds it, another start is refused.
    const auto held = NamedMutex::acquire(kConsoleMutex);
    ASSERT_TRUE(held);
    testing::PeerProcess second(BUS_PEER, {"hold-mutex", kConsoleMutex});
    EXPECT_EQ(second.readLine(), "refused");
    EXPECT_EQ(second.wait(), 1);
}

TEST(NamedMutex, AStartedProgramDoesNotInheritIt) {
    auto held = NamedMutex::acquire(kConsoleMutex);
    ASSERT_TRUE(held);
    // Started without closing descriptors: only close-on-exec keeps the lock out of it.
    testing::PeerProcess child("/bin/sleep", {"30"});
    held.reset();
    // The child holds every descriptor until its exec has closed them, which can end
    // just after the start returns; then the lock is free although the child lives.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<NamedMutex> again;
    while (!again && std::chrono::steady_clock::now() < deadline) {
        again = NamedMutex::acquire(kConsoleMutex);
        if (!again) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(again);
    EXPECT_FALSE(child.wait(std::chrono::milliseconds(0)));  // still running
}

TEST(NamedMutex, RefusesNamesThatLeaveTheFolder) {
    for (const std::string& name : {std::string(), std::string("a/b"), std::string("../up"),
                                    std::string(".hidden"), std::string(201, 'x')}) {
        NamedMutex::Failure failure = NamedMutex::Failure::heldElsewhere;
        std::string error;
        EXPECT_FALSE(NamedMutex::acquire(name, &failure, &error)) << name;
        EXPECT_EQ(failure, NamedMutex::Failure::error) << name;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tw::platform
