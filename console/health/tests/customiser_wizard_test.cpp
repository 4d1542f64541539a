/*
 * Drives the customiser wizard through its Next, Back and cancel buttons, checking the tab shown,
 * the page captions, and that cancelling leaves both the page and the record file untouched. Each
 * test gets a fresh fixture whose record file holds the fitting record. The wizard is built on the
 * page's analysis, so whatever it finishes or cancels is seen through the page's Values and the
 * stored bytes.
 */
#include "console/health/customiser_wizard.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "console/health/core/tests/test_files.h"
#include "console/health/tests/page_fixture.h"
#include "console/health/workstation_analysis_page.h"

namespace tw {
namespace {

class WizardTest : public ::testing::Test {
  protected:
    // The record is written before the page is shown, because showing the page is what reads it;
    // the page is shown before the wizard.
    void SetUp() override {
        testing::writeBytes(host_.recordFile(), kStored);
        page_.show();
        wizard_.show();
    }

    QPushButton* button(const char* name) { return wizard_.findChild<QPushButton*>(name); }
    QString text(const char* name) { return wizard_.findChild<QLabel*>(name)->text(); }
    // Reports the object name of the wizard's current tab, such as TSStart, TSPerf, TSMeasure or
    // TSFinish.
    QString tab() { return wizard_.PCCust()->currentWidget()->objectName(); }
    std::string stored() const { return testing::readBytes(host_.recordFile()); }

    // Members are built in declaration order: page_ needs host_, and wizard_ needs page_'s
    // analysis, so this order must be kept.
    const std::string kStored = testing::bytesOf(testing::kFittingRecord);
    testing::HealthPageHost host_;
    TFrmCustomAnal page_{host_.pageContext, nullptr};
    TFrmCustomiserWiz wizard_{page_.Analysis()};
};

// Ticking chkArmRest on TSPerf drops the arm support page from the twelve measurement pages.
TEST_F(WizardTest, WalkShowsEachMeasurementWithItsPictureAndPage) {
    EXPECT_EQ(wizard_.windowTitle(), "Customiser Wizard");
    EXPECT_EQ(tab(), "TSStart");
    EXPECT_FALSE(button("btnBack")->isEnabled());
    button("btnNext")->click();
    EXPECT_EQ(tab(), "TSPerf");
    wizard_.findChild<QCheckBox*>("chkArmRest")->setChecked(true);
    button("btnNext")->click();
    EXPECT_EQ(tab(), "TSMeasure");
    EXPECT_EQ(text("lblMeasurementTitle"), "Shoulder to elbow:");
    EXPECT_EQ(text("lblPage"), "Page 1 of 12");
    EXPECT_EQ(text("lblSetUpType"), "<b>Check existing settings</b>");
    EXPECT_FALSE(wizard_.findChild<QLabel*>("imgExample")->pixmap().isNull());
    // Seven clicks move from page 1 to page 8, which with the arm rest ticked is Pan height.
    for (int page = 2; page <= 8; ++page)
        button("btnNext")->click();
    EXPECT_EQ(text("lblMeasurementTitle"), "Pan height:") << "the arm support page is left out";
    EXPECT_EQ(text("lblPage"), "Page 8 of 12");
    // Four clicks reach page 12 and the fifth leaves the measurements for TSFinish, where Next is
    // disabled.
    for (int page = 9; page <= 13; ++page)
        button("btnNext")->click();
    EXPECT_EQ(tab(), "TSFinish");
    EXPECT_FALSE(button("btnNext")->isEnabled());
    EXPECT_TRUE(text("lblViewSettings").startsWith("Click Finish"));
}

// Two Nexts reach the first measurement page, and values are typed on it and on the next one
// before Button2 cancels.
TEST_F(WizardTest, CancelAfterEnteringValuesWritesNothing) {
    button("btnNext")->click();
    button("btnNext")->click();
    wizard_.findChild<QSpinBox*>("spnValue")->setValue(99);
    button("btnNext")->click();
    wizard_.findChild<QSpinBox*>("spnValue")->setValue(98);
    // Taken after typing, so the comparison checks that the cancel itself changes nothing on the
    // page.
    const TWorkstationValues before = page_.Values();
    button("Button2")->click();
    EXPECT_FALSE(wizard_.Finished());
    EXPECT_EQ(wizard_.result(), QDialog::Rejected);
    EXPECT_EQ(stored(), kStored);
    EXPECT_EQ(page_.Values(), before);
}

// Backing out to TSStart and choosing the calculate task clears the tick and the typed value, and
// switches to a six-page run.
TEST_F(WizardTest, OtherTaskResetsEverythingEntered) {
    button("btnNext")->click();
    wizard_.findChild<QCheckBox*>("chkFootRest")->setChecked(true);
    button("btnNext")->click();
    wizard_.findChild<QSpinBox*>("spnValue")->setValue(40);
    button("btnBack")->click();
    button("btnBack")->click();
    wizard_.findChild<QRadioButton*>("radCalculateSettings")->click();
    button("btnNext")->click();
    EXPECT_FALSE(wizard_.findChild<QCheckBox*>("chkFootRest")->isChecked());
    button("btnNext")->click();
    EXPECT_EQ(wizard_.findChild<QSpinBox*>("spnValue")->value(), 0);
    EXPECT_EQ(text("lblPage"), "Page 1 of 6");
    EXPECT_EQ(text("lblSetUpType"), "<b>Calculate new settings</b>");
}

}  // namespace
}  // namespace tw
