// The real server program on a port of its choosing, spoken to over 127.0.0.1.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "adminserver/tests/http_exchange.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/suite_folders.h"
#include "testsupport/loopback_server.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::HttpReply;
using testing::LoopbackServer;
using testing::requestText;
using testing::sendRequest;

// The whole file as bytes; binary mode keeps CRLF as it is.
std::string fileText(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

HttpReply fetch(const LoopbackServer& server, const std::string& method, const std::string& target) {
    // Records the failure and carries on; a default HttpReply comes back, so the caller's own
    // checks fail instead of the test crashing.
    if (server.port == 0) ADD_FAILURE() << "the server did not start: " << server.problem;
    const auto reply = sendRequest(server.port, requestText(method, target));
    if (!reply) ADD_FAILURE() << method << " " << target << ": no reply";
    return reply.value_or(HttpReply{});
}

class ServerProgramTest : public ::testing::Test {
  protected:
    // www/ holds a page, a cabinet-sized binary file and links; secret.txt lies outside.
    void SetUp() override {
        base_ = GetTempFolder() + "admin";
        www_ = base_ + "/www";
        fs::remove_all(base_);
        fs::create_directories(www_ + "/wren");
        fs::create_directories(www_ + "/install");
        fs::create_directories(base_ + "/outside");
        // UTF-8 multibyte characters and a closing CRLF, so the test would notice any change of
        // bytes or line ends.
        page_ = "<!DOCTYPE html>\n<p>Caf\xC3\xA9 \xE2\x80\x94 micro-pauses</p>\r\n";
        std::ofstream(www_ + "/wren/page.htm", std::ios::binary) << page_;
        // Every byte value, and a length that is no multiple of any buffer.
        std::mt19937 random(4711);
        // 3 * 65536 + 12345 = 208953 bytes; the first 256 are 0 to 255 in order, the rest come
        // from a fixed seed and are the same on every run.
        binary_.resize(3 * 65536 + 12345);
        for (size_t i = 0; i < binary_.size(); ++i)
            binary_[i] = static_cast<char>(i < 256 ? i : random() & 0xff);
        std::ofstream(www_ + "/install/ExSounds.cab", std::ios::binary) << binary_;
        std::ofstream(base_ + "/secret.txt") << "secret";
        std::ofstream(base_ + "/outside/other.txt") << "secret";
        // From www/wren, ../../secret.txt reaches base/secret.txt; install/outside leads to
        // base/outside; alias.htm stays inside.
        fs::create_symlink("../../secret.txt", www_ + "/wren/out.htm");
        fs::create_symlink(base_ + "/secret.txt", www_ + "/wren/absolute-out.htm");
        fs::create_directory_symlink("../../outside", www_ + "/install/outside");
        fs::create_symlink("page.htm", www_ + "/wren/alias.htm");
    }

    std::string base_;
    std::string www_;
    std::string page_;
    std::string binary_;
};

TEST_F(ServerProgramTest, ServesAPageAndABinaryFileByteExact) {
    LoopbackServer server(ADMINSERVER, {"--root", www_});
    const HttpReply page = fetch(server, "GET", "/wren/page.htm");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-type"), "text/html");
    EXPECT_EQ(page.header("content-length"), std::to_string(page_.size()));
    EXPECT_EQ(page.body, page_);

    const HttpReply cabinet = fetch(server, "GET", "/install/ExSounds.cab");
    EXPECT_EQ(cabinet.status, 200);
    // The content type follows the file's extension: .htm gives text/html, .cab the cabinet type.
    EXPECT_EQ(cabinet.header("content-type"), "application/vnd.ms-cab-compressed");
    EXPECT_EQ(cabinet.header("content-length"), std::to_string(binary_.size()));
    EXPECT_TRUE(cabinet.body == binary_) << "the body differs from the file";

    EXPECT_EQ(fetch(server, "GET", "/wren/alias.htm").body, page_);

    // Created while the server runs, so the file is found when it is asked for; flush leaves it at
    // zero bytes.
    std::ofstream(www_ + "/wren/empty.htm").flush();
    const HttpReply empty = fetch(server, "GET", "/wren/empty.htm");
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.header("content-length"), "0");
    EXPECT_EQ(empty.body, "");
}

TEST_F(ServerProgramTest, HeadGivesTheHeadersOnly) {
    LoopbackServer server(ADMINSERVER, {"--root", www_});
    const HttpReply head = fetch(server, "HEAD", "/install/ExSounds.cab");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-type"), "application/vnd.ms-cab-compressed");
    // HEAD gives the full file's length but no body; a missing file gives 404 with no body either.
    EXPECT_EQ(head.header("content-length"), std::to_string(binary_.size()));
    EXPECT_EQ(head.body, "");
    const HttpReply missing = fetch(server, "HEAD", "/wren/nothing.htm");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "");
}

TEST_F(ServerProgramTest, RefusesWhatWouldLeaveTheFolder) {
    LoopbackServer server(ADMINSERVER, {"--root", www_});
    const std::pair<std::string, int> cases[] = {
        {"/wren/../../secret.txt", 400},
        {"/wren/..%2f..%2fsecret.txt", 400},
        {"/wren/%2e%2e/%2e%2e/secret.txt", 400},
        {"/wren/%2E%2E/%2E%2E/secret.txt", 400},
        {"/wren/..%5c..%5csecret.txt", 400},
        {"/wren/..\\..\\secret.txt", 400},
        {"/wren//" + base_.substr(1) + "/secret.txt", 400},
        {"/wren/%2f" + base_.substr(1) + "/secret.txt", 400},
        {"http://127.0.0.1/wren/../../secret.txt", 400},
        {"/wren/page.htm%00.png", 400},
        {"/wren/out.htm", 403},
        {"/wren/absolute-out.htm", 403},
        {"/install/outside/other.txt", 403},
    };
    for (const auto& [target, status] : cases) {
        const HttpReply reply = fetch(server, "GET", target);
        EXPECT_EQ(reply.status, status) << target;
        // No reply may carry the secret files' text, whatever its status.
        EXPECT_EQ(reply.body.find("secret"), std::string::npos) << target;
    }
}

TEST_F(ServerProgramTest, AnswersNotFoundOutsideTheServedAreas) {
    fs::create_directories(www_ + "/private");
    std::ofstream(www_ + "/private/notes.htm") << "notes";
    std::ofstream(www_ + "/index.htm") << "index";
    LoopbackServer server(ADMINSERVER, {"--root", www_});
    // Only files below /wren/ and /install/ are served: the root, a top-level file, another
    // folder, the prefix wrenx, a change of case, the folders themselves and missing files all get
    // the same 404 body.
    for (const char* target : {"/", "/index.htm", "/private/notes.htm", "/wrenx/page.htm", "/WREN/page.htm",
                               "/wren", "/wren/", "/install/", "/etc/passwd", "/wren/nothing.htm"}) {
        const HttpReply reply = fetch(server, "GET", target);
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_EQ(reply.body, "404 Not Found\n") << target;
    }
}

TEST_F(ServerProgramTest, AllowsOnlyGetAndHead) {
    LoopbackServer server(ADMINSERVER, {"--root", www_});
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        const HttpReply reply = fetch(server, method, "/wren/page.htm");
        EXPECT_EQ(reply.status, 405) << method;
        EXPECT_EQ(reply.header("allow"), "GET, HEAD") << method;
    }
    // A body is never read, however large it claims to be.
    const auto upload =
        sendRequest(server.port,
                    "PUT /install/ExSounds.cab HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                    "Content-Length: 10000000000\r\n\r\nxyz");
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->status, 405);
    EXPECT_EQ(fileText(www_ + "/install/ExSounds.cab"), binary_);
}

TEST_F(ServerProgramTest, LogsOneLinePerRequest) {
    {
        LoopbackServer server(ADMINSERVER, {"--root", www_});
        fetch(server, "GET", "/wren/page.htm");
        fetch(server, "GET", "/wren/%2e%2e/x\x01");
        fetch(server, "HEAD", "/install/ExSounds.cab");
        server.process->signal(SIGTERM);
        EXPECT_EQ(server.process->wait(), 0);
    }
    std::vector<std::string> logs;
    // Exactly one matching log file is expected in the data folder.
    FindFiles(SuiteFolder(kDataFolderWord) + "1-adminserver-LogFile-*.log", logs, 0, false);
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = fileText(logs.front());
    EXPECT_NE(log.find("\t1\tServing " + fs::canonical(www_).string() + " on 127.0.0.1 port "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\t1\t127.0.0.1 \"GET /wren/page.htm\" 200 " + std::to_string(page_.size()) + "\r\n"),
              std::string::npos)
        << log;
    // The control byte \x01 is logged as %01, so each request stays on one log line.
    EXPECT_NE(log.find("\t2\t127.0.0.1 \"GET /wren/%2e%2e/x%01\" 400 "), std::string::npos) << log;
    EXPECT_NE(log.find("\t1\t127.0.0.1 \"HEAD /install/ExSounds.cab\" 200 " + std::to_string(binary_.size())),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\t1\tStopped\r\n"), std::string::npos) << log;
}

TEST_F(ServerProgramTest, EndsCleanlyOnTermAndInterrupt) {
    // Each signal gets its own server; both must end with exit code 0.
    for (const int signal : {SIGTERM, SIGINT}) {
        LoopbackServer server(ADMINSERVER, {"--root", www_});
        fetch(server, "GET", "/wren/page.htm");
        server.process->signal(signal);
        EXPECT_EQ(server.process->wait(), 0) << signal;
    }
}

TEST_F(ServerProgramTest, ServesTheShippedHelpPagesByDefault) {
    // With no --root, the server serves the help pages shipped in the source tree's assets/help.
    LoopbackServer server(ADMINSERVER, {});
    for (const char* page :
         {"Computer_related.htm", "Safe_work.htm", "Work_station.htm", "links.htm", "help.css"}) {
        const HttpReply reply = fetch(server, "GET", std::string("/wren/") + page);
        EXPECT_EQ(reply.status, 200) << page;
        EXPECT_EQ(reply.body, fileText(std::string(TIDEWELL_SOURCE_DIR) + "/assets/help/" + page)) << page;
    }
    EXPECT_EQ(fetch(server, "GET", "/wren/help.css").header("content-type"), "text/css");
}

TEST_F(ServerProgramTest, RefusesAPortInUse) {
    LoopbackServer first(ADMINSERVER, {"--root", www_});
    auto second =
        testing::StartWithJoinedOutput(ADMINSERVER, {"--root", www_, "--port", std::to_string(first.port)});
    const auto message = second->readLine();
    EXPECT_EQ(second->wait(), 1);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("Cannot listen on 127.0.0.1 port " + std::to_string(first.port)),
              std::string::npos)
        << *message;
}

TEST(ServerCommandLineTest, NamesWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const std::string missingFolder = GetTempFolder() + "no-www";
    const Case cases[] = {
        {{"--help"}, 0, "Usage: adminserver"},
        {{"--port", "http"}, 2, "--port http is not a port number"},
        {{"--port", "65536"}, 2, "--port 65536 is not a port number"},
        {{"--port"}, 2, "--port needs a value"},
        {{"--verbose"}, 2, "unknown argument --verbose"},
        {{"--root", missingFolder, "--port", "0"}, 1, "The folder " + missingFolder + " cannot be opened"},
        {{"--bind", "192.0.2.1", "--port", "0"}, 1, "Cannot listen on 192.0.2.1"},
    };
    for (const Case& c : cases) {
        auto process = testing::StartWithJoinedOutput(ADMINSERVER, c.arguments);
        const auto line = process->readLine();
        EXPECT_EQ(process->wait(), c.exitCode) << c.message;
        ASSERT_TRUE(line) << c.message;
        EXPECT_NE(line->find(c.message), std::string::npos) << *line;
    }
}

TEST(ServerSettingsTest, TakesItsPortFromTheUserSettings) {
    // 70000 is above 65535, so the setting is refused with exit code 2, as a bad --port is.
    ASSERT_TRUE(TQRClientSettings().WriteValue("ADMINRPTPORT", 70000));
    auto process = testing::StartWithJoinedOutput(ADMINSERVER, {});
    const auto line = process->readLine();
    EXPECT_EQ(process->wait(), 2);
    ASSERT_TRUE(line);
    EXPECT_NE(line->find("ADMINRPTPORT holds 70000, not a port number"), std::string::npos) << *line;
}

}  // namespace
}  // namespace tw
