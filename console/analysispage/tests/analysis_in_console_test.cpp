// The Break Analysis page inside the console: its side button reaches it, and it
// opens on the current day.
#include <gtest/gtest.h>

#include <QPushButton>

#include "console/analysispage/break_analysis_page.h"
#include "console/installed_parts.h"
#include "console/shell/tests/console_window_fixture.h"

namespace tw {
namespace {

using AnalysisInConsoleTest = testing::ConsoleWindowTest;

TEST_F(AnalysisInConsoleTest, TheSideButtonShowsThePageOnTheCurrentDay) {
    const auto console = create({}, InstalledConsoleParts());
    console->show();
    auto* side = console->findChild<QPushButton*>("btnBreakAnalysis");
    ASSERT_NE(side, nullptr);
    side->click();
    auto* page = qobject_cast<TfrmBreakAnalysis*>(console->CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->Calculated());
    EXPECT_EQ(page->Mode(), amDay);
    EXPECT_EQ(console->Controls().lblSubHeader->text(), "Break Analysis");
    EXPECT_TRUE(shown.empty()) << shown.front().text;
}

}  // namespace
}  // namespace tw
