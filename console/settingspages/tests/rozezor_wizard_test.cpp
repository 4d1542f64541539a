// The set-up wizard's sheets and what Finish and Cancel leave behind.
#include "console/settingspages/rozezor_wizard.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <filesystem>
#include <fstream>

#include "console/settingspages/tests/settings_page_fixture.h"
#include "lib/ini_file.h"
#include "lib/widgets/radio_group.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::ValueIn;

class RozeZorWizard : public testing::SettingsPageTest {
  protected:
    // The session writes user.dat into the data folder, so the folder must exist before any test
    // runs.
    void SetUp() override {
        SettingsPageTest::SetUp();
        fs::create_directories(context.DataPath());
    }
    // Fails the test, showing the session's error, when the text does not open as a session.
    RozeZorSession open(const std::string& text = DefaultSettingsText()) {
        std::string error;
        auto session = RozeZorSession::Open(text, settingsFile(), context.DataPath(), &error);
        EXPECT_TRUE(session.has_value()) << error;
        return std::move(*session);
    }
    // The sheet is identified by its object name, as the wizard's builders set it.
    static QString sheet(const TfrmRozeZor& wizard) { return wizard.PC->currentWidget()->objectName(); }
    // Next as a click does it: a refused step shows its message.
    void next(TfrmRozeZor& wizard) { wizard.btnNext->click(); }
    // The file the wizard's Finish writes, in the data folder the session was opened with.
    std::string userDat() const { return context.DataPath() + "user.dat"; }
};

TEST_F(RozeZorWizard, WalksTheFourSheetsAndFinishWritesUserDatAndTheAnswers) {
    RozeZorSession session = open();
    TfrmRozeZor wizard(session);
    wizard.show();
    EXPECT_EQ(sheet(wizard), "TSStart");
    EXPECT_FALSE(wizard.btnBack->isEnabled());
    next(wizard);
    EXPECT_EQ(sheet(wizard), "TSEasy");
    EXPECT_EQ(wizard.RGYouAre->ItemIndex(), 2);  // no user.dat: the designed answers
    EXPECT_EQ(wizard.RGPref->ItemIndex(), 2);
    wizard.RGYouAre->SetItemIndex(0);
    next(wizard);
    EXPECT_EQ(sheet(wizard), "TSUser");
    EXPECT_TRUE(wizard.btnBack->isEnabled());
    EXPECT_FALSE(wizard.ebUser->text().isEmpty());  // the login name

    // The name is required.
    wizard.ebUser->clear();
    // With an empty name, Next shows one message and the wizard stays on TSUser.
    next(wizard);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "User name is required.");
    EXPECT_EQ(sheet(wizard), "TSUser");

    wizard.ebUser->setText("Ann");
    wizard.EbCompany->setText("Acme");
    next(wizard);
    EXPECT_EQ(sheet(wizard), "TSFinish");
    EXPECT_EQ(wizard.btnNext->text(), "&Finish");
    // Back and on again shows the summary once.
    wizard.btnBack->click();
    EXPECT_EQ(wizard.btnNext->text(), "&Next >");
    next(wizard);
    // The summary lists the two answers' texts and only the filled fields: email, department and
    // phone are empty and absent.
    EXPECT_EQ(wizard.MemLog->toPlainText(), "An OOS / RSI sufferer\nBoth\nName: Ann\nOrganisation: Acme");

    next(wizard);
    EXPECT_FALSE(wizard.Cancelled());
    EXPECT_FALSE(wizard.isVisible());
    IniFile file;
    ASSERT_TRUE(file.LoadFromFile(userDat()));
    EXPECT_EQ(file.ReadString("Main", "Name", ""), "Ann");
    EXPECT_EQ(file.ReadString("Main", "Organisation", ""), "Acme");
    EXPECT_EQ(file.ReadString("Main", "Email", "missing"), "");
    // UR and UP hold the two answers' indices: 0 as chosen here, 2 as designed.
    EXPECT_EQ(file.ReadString("RozeZor", "UR", ""), "0");
    EXPECT_EQ(file.ReadString("RozeZor", "UP", ""), "2");

    const std::string result = session.Result();
    // What the session writes into the document for these answers, checked one element at a time.
    const std::pair<const char*, const char*> written[] = {
        {"MPCycleLength", "3"},      {"MPRestDuration", "10"}, {"MPWarningPeriod", "30"},
        {"EBCycleLength", "20"},     {"EBRestDuration", "2"},  {"EBWarningPeriod", "5"},
        {"EBEnforcedBreak", "true"}, {"UseMPVisual", "true"},  {"UseMPSound", "true"},
        {"UseEBVisual", "true"},     {"UseEBSound", "true"}};
    for (const auto& [name, value] : written)
        EXPECT_EQ(ValueIn(result, name), value) << name;
}

TEST_F(RozeZorWizard, ShowsWhatUserDatHoldsWithAnswersLimitedToTheItems) {
    // UR=7 is past the last item and comes back as 2; UP=0 is kept.
    std::ofstream(userDat()) << "[Main]\nName=Bob\nEmail=bob@example.org\n[RozeZor]\nUR=7\nUP=0\n";
    RozeZorSession session = open();
    TfrmRozeZor wizard(session);
    wizard.show();
    EXPECT_EQ(wizard.ebUser->text(), "Bob");
    EXPECT_EQ(wizard.ebEmail->text(), "bob@example.org");
    EXPECT_EQ(wizard.RGYouAre->ItemIndex(), 2);
    EXPECT_EQ(wizard.RGPref->ItemIndex(), 0);
}

TEST_F(RozeZorWizard, CancelAfterTheUserSheetWritesNothing) {
    RozeZorSession session = open();
    {
        TfrmRozeZor wizard(session);
        wizard.show();
        next(wizard);
        next(wizard);
        wizard.ebUser->setText("Ann");
        next(wizard);
        // Cancel on the summary sheet, after it was built, must still leave no file and the
        // document unchanged.
        wizard.Button4->click();
        EXPECT_TRUE(wizard.Cancelled());
    }
    EXPECT_FALSE(fs::exists(userDat()));
    EXPECT_FALSE(session.Finished());
    // A cancelled session gives back the text it was opened with.
    EXPECT_EQ(session.Result(), DefaultSettingsText());
}

TEST_F(RozeZorWizard, ClosingTheConsoleTakesTheWizardAlongAsOnCancel) {
    RozeZorSession session = open();
    QMainWindow console;
    console.show();
    TfrmRozeZor wizard(session, &console);
    wizard.show();
    next(wizard);
    // Closing the owner hides it, and the wizard's event filter closes the wizard too.
    console.close();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_TRUE(wizard.Cancelled());
    EXPECT_FALSE(session.Finished());
}

TEST_F(RozeZorWizard, AUserDatThatCannotBeWrittenKeepsTheWizardOpen) {
    RozeZorSession session = open();
    TfrmRozeZor wizard(session);
    wizard.show();
    for (int step = 0; step < 3; ++step)
        next(wizard);
    ASSERT_EQ(sheet(wizard), "TSFinish");
    // Writing user.dat fails: the one message names its path, and the wizard stays open and
    // cancelled.
    testing::WithoutRoomForFiles([&] { next(wizard); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(userDat()), std::string::npos) << shown[0].text;
    EXPECT_TRUE(wizard.Cancelled());
    EXPECT_TRUE(wizard.isVisible());
}

}  // namespace
}  // namespace tw
