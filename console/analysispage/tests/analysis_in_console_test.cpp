// The Break Analysis page inside the console: its side button loads it from its
// module and shows it on the current day; without the module the button says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "console/analysispage/break_analysis_page.h"
#include "console/analysispage/page_module.h"
#include "console/installed_parts.h"
#include "console/shell/tests/console_window_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using AnalysisInConsoleTest = testing::ConsoleWindowTest;

TEST_F(AnalysisInConsoleTest, TheSideButtonShowsThePageOnTheCurrentDay) {
    // The module is copied from the build's stage folder into the program folder's Addins folder,
    // the path the failure message in the next test names; that test leaves the copy out.
    fs::create_directories(program.path() + "Addins");
    fs::copy_file(std::string(TIDEWELL_STAGE_DIR) + "/" + kBreakAnalysisModule,
                  program.path() + kBreakAnalysisModule);
    const auto console = create({}, InstalledConsoleParts());
    console->show();
    auto* side = console->findChild<QPushButton*>("btnBreakAnalysis");
    ASSERT_NE(side, nullptr);
    side->click();
    auto* page = qobject_cast<TfrmBreakAnalysis*>(console->CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    // A calculated page on amDay means that clicking the side button loaded the page's data as
    // well as creating and showing the page.
    EXPECT_TRUE(page->Calculated());
    EXPECT_EQ(page->Mode(), amDay);
    EXPECT_EQ(console->Controls().lblSubHeader->text(), "Break Analysis");
    // The streamed text is only evaluated when the expectation fails, so front() is reached only
    // when shown holds a message.
    EXPECT_TRUE(shown.empty()) << shown.front().text;
}

TEST_F(AnalysisInConsoleTest, WithoutItsModuleThePageSaysSoAndTheMonitorStays) {
    const auto console = create({}, InstalledConsoleParts());
    console->show();
    console->findChild<QPushButton*>("btnBreakAnalysis")->click();
    // Exactly one message, the load failure, and it begins with the module's full path in the
    // program folder.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0].text,
                ::testing::StartsWith("The page cannot be opened: " + program.path() + kBreakAnalysisModule));
    // The sub-header still names the monitor, so the failed load left the earlier page in place.
    EXPECT_EQ(console->Controls().lblSubHeader->text(), "Break Cycle Monitor");
}

}  // namespace
}  // namespace tw
