// The bus between real processes: wmsg and bus_peer are the other programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/bus_wire.h"
#include "platform/debug_sink.h"
#include "platform/message_bus.h"
#include "platform/runtime_folder.h"
#include "testsupport/wmsg_window.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;
using testing::PeerProcess;
using testing::WmsgListener;
using Clock = std::chrono::steady_clock;

// What a window of the test received.
struct Inbox {
    std::vector<Message> messages;
    // The returned handler captures this, so each Inbox is declared before the window that uses it
    // and is destroyed after it. The result given here is what every call answers, and a sender
    // sees it as its result, as with 41 in the send-back test.
    MessageHandler handler(LResult result = 0) {
        return [this, result](const Message& message) {
            messages.push_back(message);
            return result;
        };
    }
};

// Serves this process's windows until Done holds.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    // The deadline is fixed once. Because done is tested before every round, a condition that
    // already holds returns at once without waiting.
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        // Each round waits with a 50 ms bound and then runs the handlers of whatever arrived. The
        // deadline is re-checked after every round rather than only at the end.
        WaitMessage(50ms);
        DispatchMessages();
    }
    return true;
}

// Debug lines, which the bus writes from its reader thread.
class DebugLines {
  public:
    // The sink is installed before the test creates its windows, so lines are captured from the
    // first datagram on. The mutex is needed because the bus calls the sink from its reader thread
    // while the test thread may copy the lines.
    DebugLines() {
        // Every message the handler was called with, in the order of the calls.
        setDebugSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    // The sink is reset before the members go away, so the bus cannot call a lambda whose this is
    // gone.
    ~DebugLines() { setDebugSink({}); }
    // Returns a copy taken under the lock, so callers can iterate without holding it.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Each window's files live here as <handle>.win and <handle>.sock, beside the handles and messages
// files that the tests also touch.
std::string busFolder() {
    return runtimeFolder() + "/bus";
}

// A datagram straight onto a window's socket, as a misbehaving program might send it.
bool sendRaw(WindowHandle window, const std::string& datagram) {
    // Uses a fresh, unbound datagram socket for each call and closes it after the single sendto,
    // whatever the result.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The target socket is named by the decimal handle: handle 70000 gives <bus
    // folder>/70000.sock.
    const std::string path = busFolder() + "/" + std::to_string(window) + ".sock";
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // True only when sendto accepted every byte. A short write and -1 both count as failure.
    const bool sent = sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address),
                             sizeof address) == static_cast<ssize_t>(datagram.size());
    close(fd);
    return sent;
}

// Rebuilds the line that the wmsg listener prints for a post, so tests can compare whole lines.
// Window 70000, message 49152, name X, wParam 0 and lParam 0 give post window=70000 message=49152
// name=X wParam=0 lParam=0, and an empty name drops the name= part.
std::string postLine(WindowHandle window, std::uint32_t message, const std::string& name, WParam w,
                     LParam l) {
    return "post window=" + std::to_string(window) + " message=" + std::to_string(message) +
           (name.empty() ? "" : " name=" + name) + " wParam=" + std::to_string(w) +
           " lParam=" + std::to_string(l);
}

// Lookup compares class and caption without case but as whole strings, and a missing value matches
// anything. Both values must belong to the same window, and a child page is never a result.
TEST(MessageBus, FindsATopLevelWindowByClassAndCaptionWithoutCase) {
    WmsgListener agent({"--class", "TMonTLM", "--caption", "Tapline Monitor"});
    WmsgListener reminder({"--class", "TOmon", "--caption", "Orvane Reminder"});
    const auto page = WindowEndpoint::createChild();
    ASSERT_NE(page, nullptr);

    EXPECT_EQ(FindWindow("tmontlm", "TAPLINE MONITOR"), agent.window);
    EXPECT_EQ(FindWindow("TOmon", std::nullopt), reminder.window);
    EXPECT_EQ(FindWindow(std::nullopt, "orvane reminder"), reminder.window);
    // Each part matches some window, but not the same one, so nothing is found.
    EXPECT_EQ(FindWindow("TMonTLM", "Orvane Reminder"), 0u);
    // Neither a prefix of the class nor a caption with an extra trailing space matches, so there
    // is no partial or trimmed match.
    EXPECT_EQ(FindWindow("TMonTL", "Tapline Monitor"), 0u);
    EXPECT_EQ(FindWindow("TMonTLM", "Tapline Monitor "), 0u);
    // Even with both filters empty, the result is not the child page, which stays out of lookups.
    EXPECT_NE(FindWindow(std::nullopt, std::nullopt), page->handle());
}

// After setCaption the old caption no longer finds the window and the new one does, so lookups
// read the caption as it is now published.
TEST(MessageBus, FollowsACaptionChange) {
    const auto window = WindowEndpoint::create("TFrmOrvConsole", "Tidewell");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->setCaption("Tidewell - Personal Edition"));
    EXPECT_EQ(FindWindow("TFrmOrvConsole", "Tidewell"), 0u);
    EXPECT_EQ(FindWindow("TFrmOrvConsole", "Tidewell - Personal Edition"), window->handle());
    // A caption with line breaks and backslashes survives being published.
    ASSERT_TRUE(window->setCaption("a\\b\nc\rd"));
    EXPECT_EQ(FindWindow("TFrmOrvConsole", "a\\b\nc\rd"), window->handle());
}

// With two windows of equal class and caption alive, the newer one wins. Once its process is
// killed, lookup passes over it to the older one, and with both dead it finds nothing.
TEST(MessageBus, SkipsAWindowWhoseProcessDied) {
    WmsgListener older({"--class", "Agent", "--caption", "Monitor"});
    auto newer =
        std::make_unique<WmsgListener>(std::vector<std::string>{"--class", "Agent", "--caption", "Monitor"});
    const WindowHandle dead = newer->window;
    EXPECT_EQ(FindWindow("Agent", "Monitor"), dead);

    // SIGKILL gives the listener no chance to remove its own files, so the cleanup checked below
    // is done by this side of the bus.
    newer->process.signal(SIGKILL);
    ASSERT_TRUE(newer->process.wait());
    EXPECT_EQ(FindWindow("Agent", "Monitor"), older.window);
    // The dead window's files are cleared away and it takes no messages.
    EXPECT_FALSE(std::filesystem::exists(busFolder() + "/" + std::to_string(dead) + ".win"));
    EXPECT_FALSE(std::filesystem::exists(busFolder() + "/" + std::to_string(dead) + ".sock"));
    // A post to the dead handle fails rather than going into a queue nobody reads.
    EXPECT_FALSE(PostMessage(dead, WM_USER, 0, 0));

    older.process.signal(SIGKILL);
    ASSERT_TRUE(older.process.wait());
    EXPECT_EQ(FindWindow("Agent", "Monitor"), 0u);
}

// Points the runtime folder at a path longer than a socket address can hold, then checks that
// creating, finding and posting still work in both directions between processes.
TEST(MessageBus, WorksInARuntimeFolderTooDeepForASocketAddress) {
    // Socket addresses hold at most 107 bytes of path; this folder alone is longer.
    const std::string deep = runtimeFolder() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    std::filesystem::create_directories(deep);
    std::filesystem::permissions(deep, std::filesystem::perms::owner_all);
    // setenv changes the whole test process, so runtimeFolder and busFolder follow the deep path
    // from here on.
    setenv("TIDEWELL_RUNTIME_DIR", deep.c_str(), 1);
    Inbox own;
    const auto window = WindowEndpoint::create("Deep", "", own.handler());
    ASSERT_NE(window, nullptr) << lastBusError();
    // Over 108 bytes means no socket path under this folder fits in sun_path, yet the window was
    // created.
    ASSERT_GT(busFolder().size(), 108u);

    WmsgListener listener({"--class", "Other"});
    EXPECT_EQ(FindWindow("Other", std::nullopt), listener.window);
    ASSERT_TRUE(PostMessage(listener.window, WM_USER, 1, 2));
    // This direction is a post from here to the other process, which prints the line it got.
    EXPECT_EQ(listener.process.readLine(), postLine(listener.window, WM_USER, "", 1, 2));
    // This direction runs from the other process back to this one. wParam 3 arriving shows that
    // the way back works too.
    PeerProcess poster(WMSG, {"post", std::to_string(window->handle()), "WM_USER", "3", "4"});
    ASSERT_TRUE(pumpUntil([&] { return !own.messages.empty(); }));
    EXPECT_EQ(own.messages[0].wParam, 3u);
}

// Three windows here and one in the listener come out strictly increasing, so handles come from
// one counter shared across processes, and none is 0 or HWND_BROADCAST.
TEST(MessageBus, HandlesAreNeverZeroOrBroadcastAndNeverReused) {
    std::vector<WindowHandle> seen;
    for (int i = 0; i < 3; ++i) {
        const auto window = WindowEndpoint::create("Short", "lived");
        ASSERT_NE(window, nullptr);
        seen.push_back(window->handle());
    }
    WmsgListener other({});
    seen.push_back(other.window);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NE(seen[i], 0u);
        EXPECT_NE(seen[i], HWND_BROADCAST);
        if (i > 0) {
            EXPECT_GT(seen[i], seen[i - 1]);
        }
    }
    // At the end of the numbers they start again above 0xFFFF.
    std::ofstream(busFolder() + "/handles") << "4294967295\n";
    // The handles file holds the next number to give. Last therefore takes 4294967295, the largest
    // 32-bit value, and the create after it wraps to 0x10000.
    const auto last = WindowEndpoint::create("Last", "");
    const auto wrapped = WindowEndpoint::create("Wrapped", "");
    ASSERT_TRUE(last && wrapped);
    EXPECT_EQ(last->handle(), 4294967295u);
    EXPECT_EQ(wrapped->handle(), 0x10000u);
}

// Registered numbers start at kFirstRegisteredMessage with one number per name regardless of case.
// Numbers are shared through the bus folder, so another process gets the same number for the same
// name.
TEST(MessageBus, RegisteredMessagesHaveOneNumberPerNameInEveryProcess) {
    const std::uint32_t control = RegisterWindowMessage("6A830A96-5F1D-4023-9D3D-C9D94D36F204");
    const std::uint32_t settings = RegisterWindowMessage("ChangedSettingsID");
    EXPECT_GE(control, kFirstRegisteredMessage);
    EXPECT_GE(settings, kFirstRegisteredMessage);
    EXPECT_NE(control, settings);
    // A different spelling returns the existing number, and the stored name keeps the first
    // spelling.
    EXPECT_EQ(RegisterWindowMessage("changedsettingsid"), settings);
    EXPECT_EQ(registeredMessageName(settings), "ChangedSettingsID");
    // An empty name, a name with a line break, and a name longer than kMaxMessageNameLength each
    // get 0, the failure value.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage("two\nlines"), 0u);
    EXPECT_EQ(RegisterWindowMessage(std::string(kMaxMessageNameLength + 1, 'x')), 0u);

    // Another process names a message first; here it gets the same number.
    WmsgListener listener({});
    // wmsg posts by name and registers that name first. Waiting for it to exit means its
    // registration is done before this process asks for the same name.
    PeerProcess poster(WMSG, {"post", std::to_string(listener.window), "StretchPadMsgID"});
    ASSERT_EQ(poster.wait(), 0);
    const auto line = listener.process.readLine();
    ASSERT_TRUE(line);
    const std::uint32_t stretch = RegisterWindowMessage("StretchPadMsgID");
    // The listener's line carries name= because the number is a registered one.
    EXPECT_EQ(*line, postLine(listener.window, stretch, "StretchPadMsgID", 0, 0));
    EXPECT_NE(stretch, control);
    EXPECT_NE(stretch, settings);
}

// A registry file that cannot be parsed makes registration fail with the bad line named, and the
// file is left byte for byte as it was found.
TEST(MessageBus, ADamagedMessageRegistryIsNeitherUsedNorOverwritten) {
    ASSERT_NE(RegisterWindowMessage("First"), 0u);
    const std::string file = busFolder() + "/messages";
    // Each line is a number and a name, and the second line breaks that form.
    std::ofstream(file) << "49152 First\nnot a line\n";
    EXPECT_EQ(RegisterWindowMessage("Second"), 0u);
    EXPECT_THAT(lastBusError(), ::testing::HasSubstr("line 2"));
    std::ifstream in(file);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "49152 First\nnot a line\n");
}

// A broadcast post goes to every top-level window in every process, including the sender's own
// console, but not to child windows.
TEST(MessageBus, BroadcastReachesEveryTopLevelWindowTheSendersOwnIncluded) {
    Inbox own;
    Inbox page;
    const auto console = WindowEndpoint::create("TFrmOrvConsole", "Tidewell", own.handler());
    const auto child = WindowEndpoint::createChild(page.handler());
    ASSERT_TRUE(console && child);
    WmsgListener first({"--class", "A"});
    WmsgListener second({"--class", "B"});
    const std::uint32_t settings = RegisterWindowMessage("ChangedSettingsID");

    // The two listeners print what they got, while this process must pump before its own console
    // sees the message.
    ASSERT_TRUE(PostMessage(HWND_BROADCAST, settings, 0, 0));
    EXPECT_EQ(first.process.readLine(), postLine(first.window, settings, "ChangedSettingsID", 0, 0));
    EXPECT_EQ(second.process.readLine(), postLine(second.window, settings, "ChangedSettingsID", 0, 0));
    ASSERT_TRUE(pumpUntil([&] { return own.messages.size() == 1; }));
    EXPECT_EQ(own.messages[0].message, settings);
    EXPECT_EQ(own.messages[0].window, console->handle());

    // Another process's broadcast reaches this one too.
    PeerProcess broadcaster(WMSG, {"broadcast", "6A830A96-5F1D-4023-9D3D-C9D94D36F204", "202", "7"});
    ASSERT_EQ(broadcaster.wait(), 0);
    ASSERT_TRUE(pumpUntil([&] { return own.messages.size() == 2; }));
    // The peer names the message as text, and it arrives here under this process's number for that
    // name.
    EXPECT_EQ(own.messages[1].message, RegisterWindowMessage("6A830A96-5F1D-4023-9D3D-C9D94D36F204"));
    EXPECT_EQ(own.messages[1].wParam, 202u);
    EXPECT_EQ(own.messages[1].lParam, 7);

    // The page, no top-level window, got neither: the first message it gets is this one.
    ASSERT_TRUE(PostMessage(child->handle(), WM_USER, 1, 2));
    ASSERT_TRUE(pumpUntil([&] { return !page.messages.empty(); }));
    // Exactly one message proves that neither broadcast reached the page.
    ASSERT_EQ(page.messages.size(), 1u);
    EXPECT_EQ(page.messages[0].message, WM_USER);
}

// A send waits for the target's handler and returns its answer through result. The listener's
// --reply fixes that answer, negative values included.
TEST(MessageBus, SendReturnsTheHandlersResult) {
    WmsgListener agent({"--class", "TMonTLM", "--reply", "17"});
    LResult result = 0;
    ASSERT_TRUE(SendMessageTimeout(agent.window, WM_APP + 110, 10201, 1, SMTO_ABORTIFHUNG, 5s, &result))
        << lastBusError();
    EXPECT_EQ(result, 17);
    // WM_APP + 110 prints as 32878, so WM_APP is 32768 here. The line also shows the message
    // arrived as a send, not a post.
    EXPECT_EQ(agent.process.readLine(),
              "send window=" + std::to_string(agent.window) + " message=32878 wParam=10201 lParam=1");

    WmsgListener negative({"--reply", "-5"});
    ASSERT_TRUE(SendMessageTimeout(negative.window, WM_USER, 0, 0, SMTO_NORMAL, 5s, &result));
    EXPECT_EQ(result, -5);
}

// With the listener stopped, a send with a 300 ms timeout fails no sooner than that, sets result
// to 0 and records why.
TEST(MessageBus, SendGivesUpAtTheTimeOutAndIgnoresTheLateAnswer) {
    WmsgListener agent({"--reply", "17"});
    // The peer is stopped, so its handler cannot run until the SIGCONT below.
    agent.process.stop();
    LResult result = 99;
    const auto start = Clock::now();
    EXPECT_FALSE(SendMessageTimeout(agent.window, WM_USER, 1, 0, SMTO_ABORTIFHUNG, 300ms, &result));
    EXPECT_GE(Clock::now() - start, 300ms);
    // result was 99 before the call, so a failed send writes 0 rather than leaving the old value.
    EXPECT_EQ(result, 0);
    EXPECT_THAT(lastBusError(), ::testing::HasSubstr("did not answer"));

    // Woken, it answers the old send too late; the next send gets its own answer.
    agent.process.signal(SIGCONT);
    // The late answer to the first send arrives first, yet this send returns 17 from its own
    // reply.
    ASSERT_TRUE(SendMessageTimeout(agent.window, WM_USER, 2, 0, SMTO_NORMAL, 5s, &result)) << lastBusError();
    EXPECT_EQ(result, 17);
    // The peer handled both sends in order, so the timed-out one still ran.
    EXPECT_THAT(agent.process.readLine().value_or(""), ::testing::HasSubstr("wParam=1 "));
    EXPECT_THAT(agent.process.readLine().value_or(""), ::testing::HasSubstr("wParam=2 "));
}

// Sending or posting to a handle with no window, posting to 0 and sending to HWND_BROADCAST all
// fail without waiting out the 5 s timeout.
TEST(MessageBus, PostAndSendToAMissingWindowFailAtOnce) {
    LResult result = 0;
    const auto start = Clock::now();
    EXPECT_FALSE(SendMessageTimeout(123456, WM_USER, 0, 0, SMTO_NORMAL, 5s, &result));
    EXPECT_FALSE(PostMessage(123456, WM_USER, 0, 0));
    EXPECT_FALSE(PostMessage(0, WM_USER, 0, 0));
    // Broadcast is accepted only for posts, and a send to it is refused.
    EXPECT_FALSE(SendMessageTimeout(HWND_BROADCAST, WM_USER, 0, 0, SMTO_NORMAL, 5s, &result));
    EXPECT_LT(Clock::now() - start, 2s);
}

// While this thread waits in a send, the peer sends back to the console whose handle rides in
// lParam. With SMTO_NORMAL the wait serves that inner send, so the two sends do not wait on each
// other.
TEST(MessageBus, ASendMetByASendBackDoesNotDeadlock) {
    Inbox own;
    const auto console = WindowEndpoint::create("Console", "", own.handler(41));
    ASSERT_NE(console, nullptr);
    PeerProcess peer(BUS_PEER, {"send-back"});
    const auto ready = peer.readLine();
    ASSERT_TRUE(ready && ready->rfind("ready window=", 0) == 0);
    // The handle follows the 13-character prefix "ready window=".
    const auto peerWindow = static_cast<WindowHandle>(std::stoul(ready->substr(13)));

    LResult result = 0;
    ASSERT_TRUE(SendMessageTimeout(peerWindow, WM_APP + 1, 7, console->handle(), SMTO_NORMAL, 10s, &result))
        << lastBusError();
    // The console answers 41 to the inner send, and the outer send returns 42 only after that
    // inner send was served.
    EXPECT_EQ(result, 42);
    ASSERT_EQ(own.messages.size(), 1u);
    // The console's handler ran during this thread's own wait and was marked as sent rather than
    // posted.
    EXPECT_TRUE(own.messages[0].sent);
    EXPECT_EQ(own.messages[0].wParam, 7u);

    // SMTO_BLOCK serves nothing while it waits: the peer's send back cannot be
    // answered, so this send runs into its time-out.
    EXPECT_FALSE(
        SendMessageTimeout(peerWindow, WM_APP + 1, 8, console->handle(), SMTO_BLOCK, 300ms, &result));
}

// A send to a window of the calling thread runs its handler right away. Even SMTO_BLOCK with 100
// ms succeeds, and the message is in the inbox without any pumping.
TEST(MessageBus, ASendToAWindowOfTheSameThreadCallsItDirectly) {
    Inbox own;
    const auto window = WindowEndpoint::create("Self", "", own.handler(5));
    ASSERT_NE(window, nullptr);
    LResult result = 0;
    ASSERT_TRUE(SendMessageTimeout(window->handle(), WM_USER, 3, 4, SMTO_BLOCK, 100ms, &result));
    EXPECT_EQ(result, 5);
    ASSERT_EQ(own.messages.size(), 1u);
    EXPECT_TRUE(own.messages[0].sent);
}

// WM_COPYDATA delivers its payload unchanged, from empty up to kMaxCopyDataBytes with NULs kept,
// and refuses anything longer.
TEST(MessageBus, CopyDataCarriesExactlyTheBytesSent) {
    Inbox own;
    const auto console = WindowEndpoint::create("TFrmOrvConsole", "", own.handler(1));
    ASSERT_NE(console, nullptr);
    const std::string handle = std::to_string(console->handle());

    // From another process: no bytes at all, and the largest text there may be.
    const std::string largest(kMaxCopyDataBytes, 'q');
    // Each payload gets a fresh peer, and the inbox is cleared so that messages[0] belongs to this
    // round.
    for (const std::string& text : {std::string(), largest}) {
        own.messages.clear();
        PeerProcess agent(WMSG, {"copydata", handle, "212", text, "--sender", "4242"});
        ASSERT_TRUE(pumpUntil([&] { return !own.messages.empty(); }));
        // wmsg prints the handler's answer, which is 1 as set on the console's Inbox.
        EXPECT_EQ(agent.readLine(), "1");
        EXPECT_EQ(agent.wait(), 0);
        const Message& received = own.messages[0];
        EXPECT_EQ(received.message, WM_COPYDATA);
        // wParam carries the --sender value, and copyDataTag carries the 212 given on the command
        // line.
        EXPECT_EQ(received.wParam, 4242u);
        EXPECT_EQ(received.copyDataTag, 212u);
        EXPECT_EQ(received.data, text);
        EXPECT_EQ(copyDataText(received), text);
    }

    // Bytes with NULs in them, from another thread of this process.
    own.messages.clear();
    const std::string binary("text\0more\0", 10);
    bool sent = false;
    // The sender runs on another thread, so the handler is reached through this thread's pump
    // rather than called directly as in a same-thread send.
    std::thread sender([&] { sent = SendCopyData(console->handle(), 0, 222, binary, SMTO_NORMAL, 10s); });
    ASSERT_TRUE(pumpUntil([&] { return !own.messages.empty(); }));
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(own.messages[0].data, binary);
    // data keeps all 10 bytes, while copyDataText stops at the first NUL and gives "text".
    EXPECT_EQ(copyDataText(own.messages[0]), "text");

    // One byte over the limit fails, and the error text puts the limit at 65536 bytes.
    EXPECT_FALSE(
        SendCopyData(console->handle(), 0, 212, std::string(kMaxCopyDataBytes + 1, 'x'), SMTO_NORMAL, 1s));
    EXPECT_THAT(lastBusError(), ::testing::HasSubstr("at most 65536 bytes"));
}

// Ten thousand posts made while this thread does not pump must all be held until it does, with
// none lost and none reordered.
TEST(MessageBus, TenThousandPostsToABusyGuiThreadAllArriveInOrder) {
    Inbox own;
    const auto receiver = WindowEndpoint::create("Receiver", "", own.handler());
    ASSERT_NE(receiver, nullptr);
    const std::uint32_t flood = RegisterWindowMessage("Flood");
    PeerProcess sender(WMSG,
                       {"post", std::to_string(receiver->handle()), "Flood", "3", "0", "--repeat", "10000"});
    // This thread serves nothing until the other process has made every post.
    ASSERT_EQ(sender.wait(60s), 0);
    ASSERT_TRUE(pumpUntil([&] { return own.messages.size() >= 10000; }, 60s));
    // Exactly 10000, so no post was duplicated either.
    ASSERT_EQ(own.messages.size(), 10000u);
    for (int i = 0; i < 10000; ++i) {
        // With --repeat the peer puts each post's index in lParam, so lParam equal to i proves the
        // order.
        ASSERT_EQ(own.messages[i].lParam, i);
        ASSERT_EQ(own.messages[i].message, flood);
        ASSERT_FALSE(own.messages[i].sent);
    }
}

// On WM_CLOSE a listener ends its process with status 0, and its window drops out of lookups.
TEST(MessageBus, WmCloseEndsAListeningPeer) {
    WmsgListener popup({"--class", "TStretchPadRemMsg"});
    // The peer must answer this send before it exits, and within 2 s.
    ASSERT_TRUE(SendMessageTimeout(popup.window, WM_CLOSE, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 2s));
    EXPECT_EQ(popup.process.wait(), 0);
    EXPECT_EQ(FindWindow("TStretchPadRemMsg", std::nullopt), 0u);
}

// Five bad datagrams written straight to the window's socket each produce one "[BUS] Dropped"
// debug line and no message, and the socket keeps working afterwards.
TEST(MessageBus, DropsAndLogsMalformedDatagrams) {
    DebugLines debug;
    Inbox own;
    const auto window = WindowEndpoint::create("Target", "", own.handler());
    ASSERT_NE(window, nullptr);
    WireMessage misaddressed;
    // This one is well formed but addressed to a handle other than the socket owner's.
    misaddressed.target = window->handle() + 1000;
    WireMessage replyOnAWindow;
    // This one is also well formed, but a reply kind arriving on a window's own socket is dropped
    // as well.
    replyOnAWindow.kind = WireKind::reply;
    replyOnAWindow.target = window->handle();
    // The oversized datagram is 100 bytes over kMaxDatagramSize. sendRaw must still get it onto
    // the socket so the receiver sees it and drops it.
    const std::string bad[] = {"", "garbage", std::string(kMaxDatagramSize + 100, 'x'),
                               encodeWire(misaddressed), encodeWire(replyOnAWindow)};
    for (const std::string& datagram : bad)
        ASSERT_TRUE(sendRaw(window->handle(), datagram));

    // Messages after them still come through.
    ASSERT_TRUE(PostMessage(window->handle(), WM_USER, 1, 1));
    ASSERT_TRUE(pumpUntil([&] { return !own.messages.empty(); }));
    ASSERT_EQ(own.messages.size(), 1u);
    EXPECT_EQ(own.messages[0].message, WM_USER);
    int dropped = 0;
    for (const std::string& line : debug.lines())
        dropped += line.find("[BUS] Dropped") == 0 ? 1 : 0;
    EXPECT_EQ(dropped, std::size(bad));
}

// A datagram whose sender runs under another user id is dropped and logged with that uid, while
// posts from this user still arrive.
TEST(MessageBus, DropsMessagesFromAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to send as another user";
    DebugLines debug;
    Inbox own;
    const auto window = WindowEndpoint::create("Target", "", own.handler());
    ASSERT_NE(window, nullptr);
    WireMessage intruder;
    intruder.target = window->handle();
    intruder.message = WM_USER + 66;
    const std::string datagram = encodeWire(intruder);
    const std::string path = busFolder() + "/" + std::to_string(window->handle()) + ".sock";

    // Connected while still allowed in, the child then sends as nobody.
    const pid_t child = fork();
    if (child == 0) {
        const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // connect runs while the child is still root. Only the later send is made as uid 65534.
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(2);
        // The group is dropped before the user, because after setresuid the process could no
        // longer change its group. Exit codes 2, 3 and 4 tell which step failed.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(3);
        _exit(send(fd, datagram.data(), datagram.size(), 0) == static_cast<ssize_t>(datagram.size()) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Status 0 means the whole datagram left the child. The single WM_USER checked below shows it
    // produced no message.
    ASSERT_EQ(WEXITSTATUS(status), 0);

    ASSERT_TRUE(PostMessage(window->handle(), WM_USER, 0, 0));
    ASSERT_TRUE(pumpUntil([&] { return !own.messages.empty(); }));
    ASSERT_EQ(own.messages.size(), 1u);
    EXPECT_EQ(own.messages[0].message, WM_USER);
    // The logged line names the sender's uid, 65534.
    EXPECT_THAT(debug.lines(), ::testing::Contains(::testing::HasSubstr("another user (uid 65534)")));
}

}  // namespace
}  // namespace tw::platform
