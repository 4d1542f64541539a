// Clients that are slow on purpose or by accident: idle connections, requests that
// trickle in a line at a time, connections kept alive and left. They may hold
// their own connection for a while, never the server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "adminserver/admin_server.h"
#include "adminserver/tests/http_exchange.h"
#include "lib/files.h"
#include "platform/unique_fd.h"
#include "testsupport/loopback_server.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::UniqueFd;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Clock = std::chrono::steady_clock;

bool sendText(const UniqueFd& fd, const std::string& text) {
    return send(fd.get(), text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// The server has not closed the connection (nor answered on it).
bool stillOpen(const UniqueFd& fd) {
    char byte;
    return recv(fd.get(), &byte, 1, MSG_DONTWAIT | MSG_PEEK) < 0 && errno == EAGAIN;
}

// Everything the server sends until it closes the connection; nothing when it
// keeps it open longer than Patience.
std::optional<std::string> readUntilClosed(const UniqueFd& fd, std::chrono::milliseconds patience = 10s) {
    std::string text;
    const auto end = Clock::now() + patience;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd ready{fd.get(), POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) return std::nullopt;
        char buffer[4096];
        const ssize_t got = recv(fd.get(), buffer, sizeof buffer, 0);
        if (got <= 0) return text;
        text.append(buffer, static_cast<size_t>(got));
    }
}

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const std::string kKeptAlive = "GET /wren/page.htm HTTP/1.1\r\nHost: localhost\r\n\r\n";

std::string makeFolder() {
    const std::string www = GetTempFolder() + "www";
    fs::create_directories(www + "/wren");
    std::ofstream(www + "/wren/page.htm") << "a help page";
    return www;
}

// The server in this process with short limits, so that their ends come quickly.
class PacedServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto folder = ServedFolder::open(makeFolder(), error);
        ASSERT_TRUE(folder) << error;
        limits_.requestDeadline = 300ms;
        limits_.keepAliveIdle = 200ms;
        server_ = std::make_unique<AdminServer>(std::move(*folder), log_, limits_);
        const auto bound = server_->bind("127.0.0.1", 0, error);
        ASSERT_TRUE(bound) << error;
        port_ = *bound;
        thread_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        if (!server_) return;
        server_->stop();  // also with connections still open: they give up at once
        thread_.join();
    }

    ConnectionLimits limits_;
    TLogger logger_;
    RequestLog log_{logger_};
    std::unique_ptr<AdminServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(PacedServerTest, EachConnectionIsHeldToItsDeadlines) {
    // Sends nothing at all.
    const UniqueFd idle = testing::connectToServer(port_);
    // Sends its request a line at a time, each line well within any read time-out.
    const UniqueFd trickling = testing::connectToServer(port_);
    ASSERT_TRUE(sendText(trickling, "GET /wren/page.htm HTTP/1.1\r\n"));
    std::atomic<bool> cut = false;
    std::thread trickle([&] {
        for (int line = 0; !cut && sendText(trickling, "X-Line: " + std::to_string(line) + "\r\n"); ++line)
            std::this_thread::sleep_for(50ms);
    });
    // Asks once and keeps the connection open.
    const UniqueFd keptAlive = testing::connectToServer(port_);
    ASSERT_TRUE(sendText(keptAlive, kKeptAlive));
    // Asks twice, the second time at once.
    const UniqueFd twice = testing::connectToServer(port_);
    ASSERT_TRUE(sendText(twice, kKeptAlive));
    ASSERT_TRUE(sendText(twice, kKeptAlive));

    EXPECT_EQ(readUntilClosed(idle), "");
    const auto trickled = readUntilClosed(trickling);
    cut = true;
    trickle.join();
    ASSERT_TRUE(trickled);
    EXPECT_THAT(*trickled, ::testing::Not(HasSubstr("200 OK")));
    const auto once = readUntilClosed(keptAlive);
    ASSERT_TRUE(once);
    EXPECT_EQ(countOf(*once, "HTTP/1.1 200 OK"), 1);
    const auto both = readUntilClosed(twice);
    ASSERT_TRUE(both);
    EXPECT_EQ(countOf(*both, "HTTP/1.1 200 OK"), 2);
}

// The real program with its own limits: fifty idle connections and eight that
// trickle their requests, all opened before a normal request, which is answered
// while every one of them is still connected.
TEST(SlowClients, ANormalRequestIsAnsweredWhileSlowClientsHoldTheirConnections) {
    testing::LoopbackServer server(ADMINSERVER, {"--root", makeFolder()});
    ASSERT_NE(server.port, 0) << server.problem;
    std::vector<UniqueFd> idle;
    for (int i = 0; i < 50; ++i) {
        idle.push_back(testing::connectToServer(server.port));
        ASSERT_TRUE(idle.back().valid());
    }
    std::vector<UniqueFd> trickling;
    for (int i = 0; i < 8; ++i) {
        trickling.push_back(testing::connectToServer(server.port));
        ASSERT_TRUE(sendText(trickling.back(), "GET /wren/page.htm HTTP/1.1\r\n"));
    }

    const auto reply = testing::sendRequest(server.port, testing::requestText("GET", "/wren/page.htm"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "a help page");

    for (const UniqueFd& fd : trickling) {
        EXPECT_TRUE(stillOpen(fd));
        EXPECT_TRUE(sendText(fd, "X-Still: here\r\n"));
    }
    for (const UniqueFd& fd : idle)
        EXPECT_TRUE(stillOpen(fd));
}

}  // namespace
}  // namespace tw
