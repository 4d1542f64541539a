// The health pages inside the console: reached through its side menu and
// actions, saved through its toolbar.
#include "console/core/console_pages.h"

#include <gtest/gtest.h>

#include <QSpinBox>
#include <QToolBox>

#include "console/health/core/tests/test_files.h"
#include "console/health/notes_page.h"
#include "console/health/stress_welcome_page.h"
#include "console/health/workstation_analysis_page.h"
#include "console/installed_parts.h"
#include "console/shell/tests/console_window_fixture.h"

namespace tw {
namespace {

using testing::bytesOf;

// The record file is customiser.qcf in the data path of client settings loaded afresh on each
// call.
class HealthInConsoleTest : public testing::ConsoleWindowTest {
  protected:
    std::string recordFile() const { return AddTrailingBackslash(settings().DataPath) + "customiser.qcf"; }
    static TQRClientSettings settings() {
        TQRClientSettings loaded;
        loaded.Load(false);
        return loaded;
    }
    QString heading(TFrmOrvConsole& console) { return console.Controls().PageCaption->text(); }
    QString subHeading(TFrmOrvConsole& console) { return console.Controls().lblSubHeader->text(); }
};

TEST_F(HealthInConsoleTest, SideMenuAndActionsReachTheThreePages) {
    const auto console = create({}, InstalledConsoleParts());
    console->show();
    // Side menu index 1 opens the notes page under Environment Settings; index 2, below, opens the
    // stress welcome under Health and Safety.
    console->Controls().nbSideMenu->setCurrentIndex(1);
    EXPECT_NE(qobject_cast<TFrmNotes*>(console->CurrentPage()), nullptr);
    EXPECT_EQ(heading(*console), "Environment Settings");
    EXPECT_EQ(subHeading(*console), "Environment Settings");

    // The customiser action changes the page, and only its sub-heading is checked.
    console->Controls().actCusomise->trigger();
    EXPECT_NE(qobject_cast<TFrmCustomAnal*>(console->CurrentPage()), nullptr);
    EXPECT_EQ(subHeading(*console), "Customiser Settings");

    console->Controls().nbSideMenu->setCurrentIndex(2);
    EXPECT_NE(qobject_cast<TFrmStreetWelcome*>(console->CurrentPage()), nullptr);
    EXPECT_EQ(heading(*console), "Health and Safety");
    EXPECT_EQ(subHeading(*console), "Stress Assesor");
    // No message box may have been shown on the way; otherwise the first one's text is reported.
    EXPECT_TRUE(shown.empty()) << shown.front().text;
}

TEST_F(HealthInConsoleTest, ToolbarSaveWritesTheWorkstationPageAndNothingElse) {
    const auto console = create({}, InstalledConsoleParts());
    console->show();
    console->Controls().nbSideMenu->setCurrentIndex(1);
    // The toolbar's first button saves; on the notes page it must leave no record file behind.
    console->Controls().AdvToolBarButton1->trigger();
    EXPECT_FALSE(std::filesystem::exists(recordFile())) << "the notes page saves nothing";

    console->Controls().actCusomise->trigger();
    auto* page = qobject_cast<TFrmCustomAnal*>(console->CurrentPage());
    ASSERT_NE(page, nullptr);
    page->Field(TMeasure::KneeToFoot)->setValue(42);
    page->Field(TMeasure::PanHeight)->setValue(44);
    console->Controls().AdvToolBarButton1->trigger();
    // Every byte but the two measurements' stays zero, and the file must match this record byte
    // for byte.
    TMeasureRecord expected{};
    expected[RecordByteOf(TMeasure::KneeToFoot)] = 42;
    expected[RecordByteOf(TMeasure::PanHeight)] = 44;
    EXPECT_EQ(testing::readBytes(recordFile()), bytesOf(expected));
}

}  // namespace
}  // namespace tw
