/*
 * Tests the workstation analysis page against a customiser record file in the host's data folder.
 * It covers loading, saving, the warning for a file of the wrong length, the arm and foot rest
 * boxes, the clear and default links, and the wizard started from the Wizard tab. Each test builds
 * its own page, usually after writing the fitting record, and compares the file byte by byte with
 * a TMeasureRecord that changes single bytes. Wizard dialogs run modally, so onNextModal queues
 * the action that closes one before the click that opens it.
 */
#include "console/health/workstation_analysis_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "console/health/core/tests/test_files.h"
#include "console/health/customiser_wizard.h"
#include "console/health/tests/modal.h"
#include "console/health/tests/page_fixture.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using enum TMeasure;
using Rule = TWorkstationRule;
using ::testing::HasSubstr;
using testing::onNextModal;

// Expected records start as a copy of this and change only the bytes a test alters.
const TMeasureRecord kFixture = testing::kFittingRecord;
using testing::bytesOf;

class AnalysisPageTest : public ::testing::Test {
  protected:
    std::string file() const { return host_.recordFile(); }
    void writeRecord(const std::string& bytes) const { testing::writeBytes(file(), bytes); }
    std::string readRecord() const { return testing::readBytes(file()); }
    QString result(TFrmCustomAnal& page, Rule rule) { return page.ResultLabel(rule)->text(); }
    TVettHyperLabel* link(TFrmCustomAnal& page, const char* name) {
        return page.findChild<TVettHyperLabel*>(name);
    }

    testing::HealthPageHost host_;
};

// With no record file, every field shows 0, every rule shows No data, and showing the page does
// not create the file.
TEST_F(AnalysisPageTest, FirstVisitShowsZerosAndNoData) {
    TFrmCustomAnal page(host_.pageContext, nullptr);
    page.show();
    EXPECT_EQ(page.PC()->currentIndex(), 0);
    EXPECT_EQ(page.windowTitle(), "Customiser - Analysis");
    for (int i = 0; i < kMeasureCount; ++i)
        EXPECT_EQ(page.Field(static_cast<TMeasure>(i))->value(), 0);
    for (int i = 0; i < kWorkstationRuleCount; ++i)
        EXPECT_EQ(result(page, static_cast<Rule>(i)), "No data");
    EXPECT_FALSE(fs::exists(file()));
}

// The fitting record loads a tolerance of 3 and its lengths, and every rule comes out OK in black.
TEST_F(AnalysisPageTest, FixtureShowsSixOkInBlack) {
    writeRecord(bytesOf(kFixture));
    TFrmCustomAnal page(host_.pageContext, nullptr);
    page.show();
    EXPECT_EQ(page.Analysis().Tolerance, 3);
    EXPECT_EQ(page.Field(EyeToButtock)->value(), 76);
    EXPECT_EQ(page.Field(MonitorHeight)->value(), 118);
    for (int i = 0; i < kWorkstationRuleCount; ++i) {
        QLabel* label = page.ResultLabel(static_cast<Rule>(i));
        EXPECT_EQ(label->text(), "OK");
        EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
    }
}

// Typed values do not re-run the rules, so Pan height stays OK until a later load. Save writes pan
// height 50, knee to foot 45 and the no foot rest byte as 1. Reopening the page shows them, the
// foot rest field greyed by the tick, and Pan height as Too high in red.
TEST_F(AnalysisPageTest, SaveRoundTripOfTypedValues) {
    writeRecord(bytesOf(kFixture));
    {
        TFrmCustomAnal page(host_.pageContext, nullptr);
        page.show();
        page.Field(PanHeight)->setValue(50);
        page.Field(KneeToFoot)->setValue(45);
        page.chkNoFootRest()->setChecked(true);
        EXPECT_EQ(result(page, Rule::PanHeight), "OK") << "results wait for an operation";
        page.findChild<QPushButton*>("AdvGlowButton1")->click();
    }
    TMeasureRecord expected = kFixture;
    expected[RecordByteOf(PanHeight)] = 50;
    expected[RecordByteOf(KneeToFoot)] = 45;
    expected[rbNoFootRest] = 1;
    EXPECT_EQ(readRecord(), bytesOf(expected));

    TFrmCustomAnal again(host_.pageContext, nullptr);
    again.show();
    EXPECT_EQ(again.Field(PanHeight)->value(), 50);
    EXPECT_EQ(again.Field(KneeToFoot)->value(), 45);
    EXPECT_TRUE(again.chkNoFootRest()->isChecked());
    EXPECT_FALSE(again.Field(FootRestHeight)->isEnabled());
    EXPECT_EQ(result(again, Rule::PanHeight), "Too high");
    EXPECT_EQ(again.ResultLabel(Rule::PanHeight)->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(Qt::red));
}

// Ten bytes are not a record, so the page warns naming the file. A Save then warns again and
// leaves the bytes as they were.
TEST_F(AnalysisPageTest, RecordFileOfAnotherLengthIsToldAndKept) {
    writeRecord("0123456789");
    TFrmCustomAnal page(host_.pageContext, nullptr);
    page.show();  // the warning follows once the page is on the screen
    // Runs the warning that the page queues while it is being shown.
    QCoreApplication::processEvents();
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_THAT(host_.shown[0].text, HasSubstr(file()));

    page.SaveSettings();  // the console's toolbar Save
    ASSERT_EQ(host_.shown.size(), 2u);
    EXPECT_THAT(host_.shown[1].text, HasSubstr(file()));
    EXPECT_EQ(readRecord(), "0123456789");
}

// With no record, the defaults are in inches, so shoulder to elbow is 14. The expected arm support
// height of 27 is written as 17 + 24 - 14.
TEST_F(AnalysisPageTest, NoArmRestEmptiesAndGreysItsField) {
    TFrmCustomAnal page(host_.pageContext, nullptr);
    page.show();
    link(page, "BtnDefaults")->Click();
    EXPECT_EQ(page.Field(ShoulderToElbow)->value(), 14) << "no record: inches";
    link(page, "VettHyperLabel5")->Click();
    EXPECT_EQ(page.PC()->currentWidget()->objectName(), "TSWork");
    EXPECT_EQ(page.Field(ArmSupportHeight)->value(), 17 + 24 - 14);

    // Unticking re-enables the field but does not restore the value that ticking zeroed.
    page.chkNoArmRest()->setChecked(true);
    EXPECT_EQ(page.Field(ArmSupportHeight)->value(), 0);
    EXPECT_FALSE(page.Field(ArmSupportHeight)->isEnabled());
    EXPECT_FALSE(page.ResultLabel(Rule::ArmSupportHeight)->isEnabled());
    page.chkNoArmRest()->setChecked(false);
    EXPECT_TRUE(page.Field(ArmSupportHeight)->isEnabled());
    EXPECT_EQ(page.Field(ArmSupportHeight)->value(), 0);

    // Clearing the workstation leaves the person's knee to foot of 17; only clearing the person
    // zeroes it.
    link(page, "btnClearAllW")->Click();
    EXPECT_EQ(page.Field(PanHeight)->value(), 0);
    EXPECT_EQ(page.Field(KneeToFoot)->value(), 17);
    link(page, "btnClearAllP")->Click();
    EXPECT_EQ(page.Field(KneeToFoot)->value(), 0);
}

// Cancel leaves the Wizard tab current and the file unchanged. Finish switches to TSAnal and saves
// a record holding only the unit byte as 1 and shoulder to elbow as 36, with every other fitting
// value gone. Monitor height is therefore 0 and shows No data.
TEST_F(AnalysisPageTest, WizardFinishSwitchesToTheAnalysisAndCancelDoesNot) {
    writeRecord(bytesOf(kFixture));
    TFrmCustomAnal page(host_.pageContext, nullptr);
    page.show();
    QPushButton* start = page.findChild<QPushButton*>("AdvGlowButton2");

    // Queued before the click because exec blocks until the dialog closes; the action runs inside
    // that event loop.
    onNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    start->click();
    EXPECT_EQ(page.PC()->currentIndex(), 0);
    EXPECT_EQ(readRecord(), bytesOf(kFixture));

    onNextModal([](QWidget* modal) {
        auto* wizard = qobject_cast<TFrmCustomiserWiz*>(modal);
        wizard->findChild<QPushButton*>("btnNext")->click();
        wizard->findChild<QPushButton*>("btnNext")->click();
        wizard->findChild<QSpinBox*>("spnValue")->setValue(36);
        wizard->findChild<QPushButton*>("BtnFinish")->click();
    });
    start->click();
    EXPECT_EQ(page.PC()->currentWidget()->objectName(), "TSAnal");
    EXPECT_EQ(page.Field(ShoulderToElbow)->value(), 36);
    EXPECT_EQ(page.Field(MonitorHeight)->value(), 0);
    EXPECT_EQ(result(page, Rule::MonitorHeight), "No data");
    TMeasureRecord expected{};
    expected[rbUnit] = 1;
    expected[RecordByteOf(ShoulderToElbow)] = 36;
    EXPECT_EQ(readRecord(), bytesOf(expected));
}

}  // namespace
}  // namespace tw
