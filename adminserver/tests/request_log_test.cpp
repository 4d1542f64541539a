/*
 * Tests the line requestLogLine builds, and that RequestLog writes one line per record into a real
 * log file.
 */
#include "adminserver/request_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/files.h"

namespace tw {
namespace {

TEST(RequestLogLineTest, NamesClientRequestStatusAndLength) {
    EXPECT_EQ(requestLogLine({"127.0.0.1", "GET", "/wren/links.htm", 200, 5120, ""}),
              "127.0.0.1 \"GET /wren/links.htm\" 200 5120");
    EXPECT_EQ(requestLogLine({"::1", "GET", "/wren/%2e%2e/x", 400, 16, "\"..\" in the path"}),
              "::1 \"GET /wren/%2e%2e/x\" 400 16 (\"..\" in the path)");
}

// A CR LF followed by a fake timestamp stays on the same line, because CR, LF, tab and space
// become %XX; the quote and the UTF-8 bytes are escaped too.
TEST(RequestLogLineTest, EscapesWhatCouldForgeOrGarbleALine) {
    EXPECT_EQ(requestLogLine({"127.0.0.1", "GET", "/a\r\n[01/01/70 00:00:00.000]\t1\tforged", 400, 0, ""}),
              "127.0.0.1 \"GET /a%0D%0A[01/01/70%2000:00:00.000]%091%09forged\" 400 0");
    EXPECT_EQ(requestLogLine({"127.0.0.1", "G\"T", "/caf\xC3\xA9\" x", 404, 0, ""}),
              "127.0.0.1 \"G%22T /caf%C3%A9%22%20x\" 404 0");
}

// The logger writes to a file in the temporary folder, which is read back whole afterwards.
TEST(RequestLogTest, WritesOneLineWithTheCodeForTheStatus) {
    TLogger logger;
    logger.LogFileName = GetTempFolder() + "requests.log";
    RequestLog log(logger);
    log.write({"127.0.0.1", "GET", "/wren/a.htm", 200, 3, ""});
    log.write({"127.0.0.1", "GET", "/etc/passwd", 404, 0, "outside the served areas"});
    log.write({"127.0.0.1", "GET", "/wren/b.htm", 500, 0, "the file cannot be opened"});
    std::stringstream text;
    text << std::ifstream(logger.LogFileName).rdbuf();
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);  // "Log file created" first
    // The field after the timestamp is expected to follow the status: 1 for the 200, 2 for the 404
    // and 3 for the 500.
    EXPECT_NE(lines[1].find("]\t1\t127.0.0.1 \"GET /wren/a.htm\" 200 3"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("]\t2\t127.0.0.1 \"GET /etc/passwd\" 404 0 (outside"), std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("]\t3\t"), std::string::npos) << lines[3];
}

}  // namespace
}  // namespace tw
