#include "lib/shell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/stand_in_programs.h"
#include "testsupport/wait_until.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using State = UrlOpening::State;

// Looks at Opening until it is no longer running.
State settled(UrlOpening& opening) {
    // state always holds the latest Check result, so the state that ends the wait is the one
    // returned.
    State state = opening.Check();
    testing::WaitUntil([&] { return (state = opening.Check()) != State::Running; });
    return state;
}

TEST(UrlOpening, PassesAtMostTheFirst400Bytes) {
    const testing::StandInPrograms programs;
    programs.add("xdg-open");
    // The 21-character prefix plus 429 letters makes 450 bytes, so the cut at 400 falls inside the
    // run of letters.
    const std::string url = "https://example.test/" + std::string(429, 'p');
    ASSERT_EQ(url.size(), 450u);
    UrlOpening opening(url);
    EXPECT_EQ(programs.awaitArgument("xdg-open"), url.substr(0, 400));
    EXPECT_EQ(settled(opening), State::Opened);
    EXPECT_EQ(opening.Address(), url.substr(0, 400));
}

TEST(UrlOpening, KeepsAnAddressWithBlanksAsOneArgument) {
    const testing::StandInPrograms programs;
    programs.add("xdg-open");
    const UrlOpening opening("file:///tmp/a page.html?x=1&y=2");
    EXPECT_EQ(programs.awaitArgument("xdg-open"), "file:///tmp/a page.html?x=1&y=2");
}

// First only sensible-browser exists, so xdg-open cannot start and the opening falls through to
// it. Then xdg-open is added with exit code 3: it runs and fails, and the same address still
// reaches sensible-browser.
TEST(UrlOpening, TriesTheNextOpenerWhenOneCannotStartOrFails) {
    const testing::StandInPrograms programs(true);
    programs.add("sensible-browser");
    UrlOpening cannotStart("https://example.test/");
    EXPECT_EQ(programs.awaitArgument("sensible-browser"), "https://example.test/");
    EXPECT_EQ(settled(cannotStart), State::Opened);

    programs.add("xdg-open", 3);
    UrlOpening fails("https://example.test/b");
    EXPECT_EQ(settled(fails), State::Opened);
    EXPECT_EQ(programs.awaitArgument("xdg-open"), "https://example.test/b");
    EXPECT_EQ(programs.awaitArgument("sensible-browser"), "https://example.test/b");
}

// Without a browser (a fresh system without a desktop browser), xdg-open starts
// and gives up: the person is told which page and what is missing.
TEST(UrlOpening, WhenNothingOpensThePageTheFailureNamesItAndWhatIsMissing) {
    // A sensible-browser that exits 1 does not change the message. Exit code 2 means a missing
    // page, any other code is quoted in the message, and with no opener at all the message names
    // the package. HasSubstr is used because the message may go on past the listed text.
    const std::string page = "/opt/tidewell/Addins/Language/1033/help/Computer_related.htm";
    const struct {
        const char* what;
        int xdgOpenExit;  // -1: no xdg-open at all
        bool sensibleBrowser;
        const char* missing;
    } cases[] = {
        {"no browser for xdg-open", 3, false, "no web browser was found"},
        {"no browser for either", 3, true, "no web browser was found"},
        {"a missing page", 2, false, "it does not exist"},
        {"another failure", 4, false, "the desktop could not open it (xdg-open ended with code 4)"},
        {"no opener at all", -1, false,
         "no program to open it was found (xdg-open, from the package xdg-utils"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const testing::StandInPrograms programs(true);
        if (item.xdgOpenExit >= 0) programs.add("xdg-open", item.xdgOpenExit);
        if (item.sensibleBrowser) programs.add("sensible-browser", 1);
        UrlOpening opening(page);
        EXPECT_EQ(settled(opening), State::Failed);
        EXPECT_THAT(opening.Failure(), HasSubstr("The page " + page + " cannot be opened: " + item.missing));
        // Waiting for the argument confirms that xdg-open was actually run.
        if (item.xdgOpenExit >= 0) programs.awaitArgument("xdg-open");
    }
}

// A file goes whole to xdg-open, which finds the desktop's program for its kind; a
// browser is never tried in its place.
TEST(UrlOpening, AFileGoesWholeToXdgOpenAloneAndWhenNothingOpensItTheFailureNamesIt) {
    // The file name is longer than 400 bytes, so a passing check shows files are not cut the way
    // addresses are.
    const std::string file = "/home/ann/Documents/" + std::string(400, 'w') + ".xlsx";
    {
        const testing::StandInPrograms programs(true);
        programs.add("xdg-open");
        UrlOpening opening(file, UrlOpening::Target::File);
        EXPECT_EQ(programs.awaitArgument("xdg-open"), file);
        EXPECT_EQ(settled(opening), State::Opened);
    }
    const struct {
        const char* what;
        int xdgOpenExit;  // -1: no xdg-open at all
        const char* missing;
    } cases[] = {
        {"no program for its kind", 3, "no program to open it is installed."},
        {"a missing file", 2, "it does not exist."},
        {"another failure", 4, "the desktop could not open it (xdg-open ended with code 4)."},
        {"no opener at all", -1, "no program to open it was found (xdg-open, from the package xdg-utils)."},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const testing::StandInPrograms programs(true);
        if (item.xdgOpenExit >= 0) programs.add("xdg-open", item.xdgOpenExit);
        // sensible-browser exists in every case, yet the opening still fails, which shows it is
        // never tried for a file.
        programs.add("sensible-browser");
        UrlOpening opening(file, UrlOpening::Target::File);
        EXPECT_EQ(settled(opening), State::Failed);
        // The whole message is compared, including its closing full stop.
        EXPECT_EQ(opening.Failure(), "The file " + file + " cannot be opened: " + item.missing);
        if (item.xdgOpenExit >= 0) {
            EXPECT_EQ(programs.awaitArgument("xdg-open"), file);
        }
    }
}

// The result reports only whether the program started; bare names are accepted, while a missing
// path or an empty name gives false.
TEST(RunProcess, ReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(RunProcess("true"));
    EXPECT_TRUE(RunProcess("/bin/sh", {"-c", "exit 0"}));
    EXPECT_FALSE(RunProcess("/nonexistent/Sysnote"));
    EXPECT_FALSE(RunProcess(""));
}

}  // namespace
}  // namespace tw
