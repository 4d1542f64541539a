/*
 * Drives the stress questionnaire window through its Next and Back buttons and its three numbered
 * answer boxes. It checks the page titles, which panel of pnlFirst is in front, and the result
 * text. Seven Nexts pass the seven question pages to the result panel, where Next reads Finish and
 * accepts the dialog. Each test gets a fresh window, shown in SetUp.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "console/health/stress_window.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

// The questionnaire window driven through its buttons and boxes.
class StressWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { window_.show(); }

    QPushButton* button(const char* name) { return window_.findChild<QPushButton*>(name); }
    // Finds the box named cbxResponse followed by the number, 1 to 3 on a page.
    QCheckBox* box(int number) { return window_.findChild<QCheckBox*>(QString("cbxResponse%1").arg(number)); }
    QString title() { return window_.findChild<QLabel*>("lblTitle")->text(); }
    // pnlStress is in front while questions show, and pnlResult at the end.
    QWidget* front() { return window_.findChild<QStackedWidget*>("pnlFirst")->currentWidget(); }
    QString result() { return window_.findChild<QLabel*>("lblResult")->text(); }
    void next() { button("bitbtnNext")->click(); }
    void back() { button("bitbtnBack")->click(); }

    TfrmStress window_;
};

TEST_F(StressWindowTest, OpensOnPageOneWithEverythingUnticked) {
    EXPECT_EQ(window_.windowTitle(), "Stress Assessor");
    EXPECT_EQ(title(), "Your Body");
    EXPECT_EQ(box(1)->text(), "Your sleep is disrupted");
    EXPECT_EQ(box(3)->text(), "Your heart palpitates");
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(box(i)->isChecked());
    EXPECT_FALSE(button("bitbtnBack")->isEnabled());
    EXPECT_EQ(button("bitbtnNext")->text(), "&Next >");
    EXPECT_EQ(front()->objectName(), "pnlStress");
}

TEST_F(StressWindowTest, SevenNextsShowTheResultAndFinishCloses) {
    box(1)->setChecked(true);  // page 1 alone, worth 4
    box(2)->setChecked(true);
    box(3)->setChecked(true);
    // The seventh Next leaves the last question page; with only page 1 ticked, the low text
    // follows, then the note after a blank line.
    for (int page = 1; page <= 7; ++page)
        next();
    EXPECT_EQ(front()->objectName(), "pnlResult");
    EXPECT_EQ(button("bitbtnNext")->text(), "&Finish");
    EXPECT_EQ(result(), toQString(std::string(kStressLowText) + "\n\n" + std::string(kStressNoteText)));
    next();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(window_.result(), QDialog::Accepted);
}

// Back from the result returns to the question panel with page 7's tick kept and Next relabelled.
// Adding box 3 on Your Outlook alongside box 2 on Your Feelings leads to the suicidal text alone,
// without the note.
TEST_F(StressWindowTest, BackFromTheResultShowsPageSevenWithItsTicks) {
    for (int page = 1; page <= 6; ++page)
        next();
    EXPECT_EQ(title(), "Your Feelings");
    box(2)->setChecked(true);
    next();
    back();
    EXPECT_EQ(front()->objectName(), "pnlStress");
    EXPECT_EQ(title(), "Your Feelings");
    EXPECT_TRUE(box(2)->isChecked());
    EXPECT_EQ(button("bitbtnNext")->text(), "&Next >");
    back();
    EXPECT_EQ(title(), "Your Outlook");
    box(3)->setChecked(true);
    // Page 6 to page 7, then to the result.
    next();
    next();
    EXPECT_EQ(result(), toQString(kStressSuicidalText));
}

// Showing again starts on page 1 with the earlier tick cleared and Back disabled.
TEST_F(StressWindowTest, ShowingAgainForgetsTheAnswers) {
    box(1)->setChecked(true);
    next();
    window_.hide();
    window_.show();
    EXPECT_EQ(title(), "Your Body");
    EXPECT_FALSE(box(1)->isChecked());
    EXPECT_FALSE(button("bitbtnBack")->isEnabled());
}

}  // namespace
}  // namespace tw
