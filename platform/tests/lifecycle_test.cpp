// The platform when its neighbours misbehave: the runtime folder removed under the
// running programs, a flood of message names, writers killed halfway, a hive
// damaged from outside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/bus_registry.h"
#include "platform/bus_wire.h"
#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/message_bus.h"
#include "platform/named_mutex.h"
#include "platform/runtime_folder.h"
#include "platform/special_folders.h"
#include "testsupport/remove_folder.h"
#include "testsupport/wait_until.h"
#include "testsupport/wmsg_window.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing::PeerProcess;
using testing::WaitUntil;
using testing::WmsgListener;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Computed on each call, so it follows the runtime folder in force at that moment.
std::string busFolder() {
    return runtimeFolder() + "/bus";
}

// Serves this process's windows until Done holds.
bool pumpUntil(const std::function<bool()>& done) {
    // Each poll dispatches pending messages before checking done, so handlers run on this thread
    // before the condition is tested.
    return WaitUntil([&] {
        DispatchMessages();
        return done();
    });
}

// ---- The runtime folder removed while programs run ----

TEST(RuntimeFolderRemoved, WindowsAreFoundAndReachedAgain) {
    // A listener in another process whose window has class Other and caption Peer.
    WmsgListener other({"--class", "Other", "--caption", "Peer"});
    std::vector<Message> received;
    // This process's own window; its handler records each message it is given and returns 0.
    const auto own = WindowEndpoint::create("Own", "Window", [&](const Message& message) {
        received.push_back(message);
        return 0;
    });
    ASSERT_NE(own, nullptr);
    // The number is taken before the removal; the poster below registers the same name only
    // afterwards, so the equality check shows both sides still agree on it.
    const std::uint32_t settings = RegisterWindowMessage("ChangedSettingsID");

    // Removes the whole runtime folder, sockets and message table included, under both running
    // programs.
    testing::RemoveFolder(runtimeFolder());
    // Both processes bind their windows again, at their handles, in the new folder.
    ASSERT_TRUE(WaitUntil([&] { return FindWindow("Other", "Peer") == other.window; }, 10s));
    ASSERT_TRUE(WaitUntil([&] { return FindWindow("Own", "Window") == own->handle(); }, 10s));
    // On failure, lastBusError gives the reason.
    ASSERT_TRUE(PostMessage(other.window, settings, 1, 2)) << lastBusError();
    const auto line = other.process.readLine();
    ASSERT_TRUE(line);
    EXPECT_THAT(*line, HasSubstr("name=ChangedSettingsID wParam=1 lParam=2"));

    // A third process posts to this process's window; it is delivered only when this process
    // dispatches.
    PeerProcess poster(WMSG, {"post", std::to_string(own->handle()), "ChangedSettingsID", "3", "4"});
    EXPECT_EQ(poster.wait(), 0);
    ASSERT_TRUE(pumpUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].message, settings);
    EXPECT_EQ(received[0].wParam, 3u);

    // A new window takes a handle none of the windows bound again has.
    const auto later = WindowEndpoint::create("Later", "");
    ASSERT_NE(later, nullptr);
    // The new handle is above both windows that were bound again.
    EXPECT_GT(later->handle(), std::max<WindowHandle>(own->handle(), other.window));
}

TEST(RuntimeFolderRemoved, ANamedLockStaysHeld) {
    // The peer prints held once it owns the lock.
    auto holder = std::make_unique<PeerProcess>(BUS_PEER, std::vector<std::string>{"hold-mutex", "Instance"});
    ASSERT_EQ(holder->readLine(), "held");
    EXPECT_TRUE(NamedMutex::isHeld("Instance"));

    // The lock file goes with the folder, yet the holder keeps its lock: acquiring fails as
    // heldElsewhere, and a name nobody took is not held.
    testing::RemoveFolder(runtimeFolder());
    NamedMutex::Failure failure{};
    EXPECT_FALSE(NamedMutex::acquire("Instance", &failure));
    EXPECT_EQ(failure, NamedMutex::Failure::heldElsewhere);
    EXPECT_TRUE(NamedMutex::isHeld("Instance"));
    EXPECT_FALSE(NamedMutex::isHeld("Other"));

    // Programs with another runtime folder have locks of their own.
    const std::string elsewhere = tempFolder() + "/elsewhere";
    const std::string original = runtimeFolder();
    // Another runtime folder gives another set of locks, so Instance is free there; the variable
    // is restored before the holder is killed.
    setenv("TIDEWELL_RUNTIME_DIR", elsewhere.c_str(), 1);
    EXPECT_FALSE(NamedMutex::isHeld("Instance"));
    EXPECT_TRUE(NamedMutex::acquire("Instance"));
    setenv("TIDEWELL_RUNTIME_DIR", original.c_str(), 1);

    // Once the holder is killed and reaped, the lock is free and can be taken again.
    holder->signal(SIGKILL);
    ASSERT_TRUE(holder->wait());
    EXPECT_FALSE(NamedMutex::isHeld("Instance"));
    EXPECT_TRUE(NamedMutex::acquire("Instance"));
}

// ---- Message names ----

// A datagram straight onto a window's socket, as a misbehaving program sends it.
bool postRawName(int fd, WindowHandle window, const std::string& name) {
    // Carries the first registered message number with an arbitrary name, bypassing the normal way
    // of naming a message.
    WireMessage message;
    message.kind = WireKind::post;
    message.target = window;
    message.message = kFirstRegisteredMessage;
    message.name = name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The window's socket is busFolder()/<handle>.sock; snprintf cuts the path short if it exceeds
    // sun_path.
    const std::string path = busFolder() + "/" + std::to_string(window) + ".sock";
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const std::string datagram = encodeWire(message);
    for (;;) {
        const ssize_t sent = sendto(fd, datagram.data(), datagram.size(), 0,
                                    reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // Only a complete datagram counts; EAGAIN is retried after 1 ms, and any other error or a
        // short send gives false.
        if (sent == static_cast<ssize_t>(datagram.size())) return true;
        if (sent < 0 && errno == EAGAIN) {
            std::this_thread::sleep_for(1ms);  // its reader empties the socket at once
            continue;
        }
        return false;
    }
}

TEST(MessageNames, ReceivingAFloodOfNamesRegistersNone) {
    WmsgListener listener({});
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // 20,000 raw names, each a different string.
    for (int n = 0; n < 20000; ++n)
        ASSERT_TRUE(postRawName(fd, listener.window, "flood-" + std::to_string(n))) << n;
    close(fd);

    // Another program still names a new message, and the listener gets it by name.
    PeerProcess poster(WMSG, {"post", std::to_string(listener.window), "AfterTheFlood", "5", "6"});
    ASSERT_EQ(poster.wait(), 0);
    const auto line = listener.process.readLine();
    ASSERT_TRUE(line);
    EXPECT_THAT(*line, HasSubstr("name=AfterTheFlood wParam=5 lParam=6"));
    // The message table has no flood- entry, so names that arrive with a message are not added to
    // it.
    EXPECT_THAT(readBytes(busFolder() + "/messages"), ::testing::Not(HasSubstr("flood-")));
}

TEST(MessageNames, OneProgramCannotTakeAllTheNumbers) {
    // The peer tries 20,000 names but gets only kMaxNamesPerProcess, then prints the refusal.
    PeerProcess flooder(BUS_PEER, {"register", "flood-", "20000"});
    EXPECT_EQ(flooder.readLine(), "registered " + std::to_string(BusRegistry::kMaxNamesPerProcess));
    const auto refusal = flooder.readLine();
    ASSERT_TRUE(refusal);
    EXPECT_THAT(*refusal, HasSubstr("the most one may"));
    ASSERT_EQ(flooder.wait(), 0);

    // The limit is per process: another process still registers its three names, and so does this
    // one.
    PeerProcess other(BUS_PEER, {"register", "mine-", "3"});
    EXPECT_EQ(other.readLine(), "registered 3");
    EXPECT_NE(RegisterWindowMessage("StretchPadMsgID"), 0u);
}

TEST(MessageNames, TheTableGrowsByWholeLinesAndIsNeverRewritten) {
    // Creates the table with one whole line.
    const std::uint32_t first = RegisterWindowMessage("First");
    ASSERT_NE(first, 0u);
    const std::string table = busFolder() + "/messages";
    struct stat before {};
    ASSERT_EQ(stat(table.c_str(), &before), 0);
    // A writer killed in the middle of its line left half of one.
    std::ofstream(table, std::ios::app) << "49999 Ha";

    // The peer registers Second0, its prefix Second followed by index 0.
    PeerProcess other(BUS_PEER, {"register", "Second", "1"});
    EXPECT_EQ(other.readLine(), "registered 1");
    ASSERT_EQ(other.wait(), 0);
    const std::uint32_t second = RegisterWindowMessage("Second0");
    // The torn line's number was not counted, so Second0 gets the number after First.
    EXPECT_EQ(second, first + 1);
    struct stat after {};
    ASSERT_EQ(stat(table.c_str(), &after), 0);
    // The same inode and exactly two whole lines show the torn tail was dropped from the existing
    // file rather than the table being replaced by a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readBytes(table), std::to_string(first) + " First\n" + std::to_string(second) + " Second0\n");
}

// ---- Temporary files of atomic writes ----

// Sets a file's time of change Age into the past.
void age(const std::string& path, std::chrono::seconds age) {
    // UTIME_OMIT leaves the access time; the modification time is set age seconds before now,
    // without following a symlink.
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - age.count(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(AtomicWrites, StaleTemporariesOfTheFileGoAtItsNextWrite) {
    const std::string folder = tempFolder() + "/files/";
    fs::create_directories(folder);
    const struct {
        const char* name;
        std::chrono::seconds age;
        bool locked;  // a writer is at work on it
        bool removed;
    } cases[] = {
        {".user.reg.tw-aB3xQ9", 60s, false, true},
        {".user.reg.tw-000000", 3600s, false, true},
        {".user.reg.tw-Zq81Kd", 0s, false, false},    // brand new: its writer may not have locked it yet
        {".user.reg.tw-Lk29Pw", 60s, true, false},    // held by its writer
        {".other.reg.tw-aB3xQ9", 60s, false, false},  // another file's
        {".user.reg.tw-aB3xQ", 60s, false, false},    // not our pattern
        {".user.reg.tw-aB3xQ99", 60s, false, false},
        {".user.reg.tw-aB-xQ9", 60s, false, false},
        {"user.reg.tw-aB3xQ9", 60s, false, false},
        {".user.reg.backup", 3600s, false, false},  // the person's own copy, six letters and all
    };
    std::vector<int> locks;
    for (const auto& c : cases) {
        std::ofstream(folder + c.name) << "half written";
        // The lock is held on a separate descriptor of this process, so the store's own attempt to
        // lock the file fails.
        if (c.locked) {
            locks.push_back(open((folder + c.name).c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(flock(locks.back(), LOCK_EX | LOCK_NB), 0);
        }
        age(folder + c.name, c.age);
    }
    std::string error;
    // Returns the open descriptor of the written file, or a negative value with the reason in
    // error.
    const int fd = replaceFile(folder + "user.reg", "new content", 0600, &error);
    ASSERT_GE(fd, 0) << error;
    close(fd);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(folder + c.name), !c.removed) << c.name;
    EXPECT_EQ(readBytes(folder + "user.reg"), "new content");
    // Locks are released only after the checks, so the locked case stayed held during the write.
    for (const int lock : locks)
        close(lock);
}

TEST(AtomicWrites, TemporariesOfWritersKilledHalfwayAreClearedAway) {
    const std::string folder = tempFolder() + "/killed/";
    fs::create_directories(folder);
    const std::string target = folder + "10207.xml";
    // 4 MiB takes long enough to write that a kill often lands while a temporary exists.
    const std::string large(4 * 1024 * 1024, 'x');
    auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind(".10207.xml.tw-", 0) == 0)
                names.push_back(entry.path());
        }
        return names;
    };
    // Up to 30 rounds, each waiting 3 ms longer before the kill (5, 8, 11 ms …), until a temporary
    // is left behind.
    for (int round = 0; round < 30 && temporaries().empty(); ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child writes forever; it ends only by the SIGKILL below.
            for (;;) {
                const int fd = replaceFile(target, large, 0600, nullptr);
                if (fd >= 0) close(fd);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    const auto left = temporaries();
    // Skipped when no kill happened to land mid-write, since there is then nothing to clear.
    if (left.empty()) GTEST_SKIP() << "no writer was killed while it wrote";
    for (const std::string& name : left)
        age(name, 10s);
    std::string error;
    const int fd = replaceFile(target, "the last word", 0600, &error);
    ASSERT_GE(fd, 0) << error;
    close(fd);
    // The next write of the same target removed every temporary left by the killed writers.
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_EQ(readBytes(target), "the last word");
}

// ---- A hive damaged from outside ----

TEST(DamagedHive, AWriteNamesTheFileAndTheLineAndChangesNothing) {
    const std::string hive = hiveFilePath(HiveRoot::CurrentUser);
    fs::create_directories(fs::path(hive).parent_path());
    // The last line names a value without quotes, which does not parse.
    const std::string damaged = std::string(HiveDocument::kHeader) +
                                "\n[SOFTWARE\\Halvern Systems\\HLVN]\n\"Server\"=\"host\"\nServer=host\n";
    std::ofstream(hive, std::ios::binary) << damaged;
    const HiveKeyRef key{HiveRoot::CurrentUser, "SOFTWARE\\Halvern Systems\\HLVN", HiveAccess::ReadWrite};

    EXPECT_FALSE(writeHiveValue(key, "SuspendReminders", HiveValue::makeDWord(1)));
    // The error quotes the file path and names the line that fails.
    EXPECT_THAT(lastHiveError(), HasSubstr("\"" + hive + "\""));
    EXPECT_THAT(lastHiveError(), HasSubstr("does not parse at line 4"));
    EXPECT_FALSE(deleteHiveValue(key, "Server"));
    EXPECT_THAT(lastHiveError(), HasSubstr("line 4"));
    // Neither the write nor the delete changed the file.
    EXPECT_EQ(readBytes(hive), damaged);

    // Mended, the hive takes the write, and the error is gone.
    std::ofstream(hive, std::ios::binary) << damaged.substr(0, damaged.rfind("Server=host"));
    EXPECT_TRUE(writeHiveValue(key, "SuspendReminders", HiveValue::makeDWord(1)));
    EXPECT_EQ(lastHiveError(), "");
}

}  // namespace
}  // namespace tw::platform
