#include "lib/shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/stand_in_programs.h"

namespace tw {
namespace {

TEST(OpenUrl, PassesAtMostTheFirst400Bytes) {
    const testing::StandInPrograms programs;
    programs.add("xdg-open");
    const std::string url = "https://example.test/" + std::string(429, 'p');
    ASSERT_EQ(url.size(), 450u);
    EXPECT_TRUE(OpenURL(url));
    EXPECT_EQ(programs.awaitArgument("xdg-open"), url.substr(0, 400));
}

TEST(OpenUrl, KeepsAnAddressWithBlanksAsOneArgument) {
    const testing::StandInPrograms programs;
    programs.add("xdg-open");
    OpenURL("file:///tmp/a page.html?x=1&y=2");
    EXPECT_EQ(programs.awaitArgument("xdg-open"), "file:///tmp/a page.html?x=1&y=2");
}

TEST(OpenUrl, TriesTheNextBrowserWhenOneCannotStart) {
    const testing::StandInPrograms programs(true);
    programs.add("sensible-browser");
    OpenURL("https://example.test/");
    EXPECT_EQ(programs.awaitArgument("sensible-browser"), "https://example.test/");
}

TEST(OpenUrl, ReportsWhenNoBrowserCanStart) {
    const testing::StandInPrograms programs(true);
    EXPECT_FALSE(OpenURL("https://example.test/"));
    programs.add("x-www-browser");
    EXPECT_TRUE(OpenURL("https://example.test/"));
    EXPECT_EQ(programs.awaitArgument("x-www-browser"), "https://example.test/");
}

TEST(RunProcess, ReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(RunProcess("true"));
    EXPECT_TRUE(RunProcess("/bin/sh", {"-c", "exit 0"}));
    EXPECT_FALSE(RunProcess("/nonexistent/Sysnote"));
    EXPECT_FALSE(RunProcess(""));
}

}  // namespace
}  // namespace tw
