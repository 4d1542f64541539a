// The timing fields of the micro-pause and exercise-break pages typed into as a
// person does: each field takes only what its element accepts with the other
// timings as they stand, and once the field is left, or the page saved with the
// focus still in it, the fields show what the settings document receives.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/settingsdoc/widgets/break_set.h"
#include "console/settingspages/exercise_break_page.h"
#include "console/settingspages/micro_pause_page.h"
#include "console/settingspages/tests/settings_page_fixture.h"
#include "lib/break_settings_table.h"

namespace tw {
namespace {

using F = BreakField;
using testing::ValueIn;

enum class Page { MicroPause, ExerciseBreak };

struct Timings {
    int cycle;
    int warning;
    int rest;
    bool operator==(const Timings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Timings& t) {
    return out << t.cycle << "/" << t.warning << "/" << t.rest;
}

struct Typing {
    F field;
    const char* keys;
};

// How the person ends their typing.
enum class Leaving { ByTab, BySaveWithTheFocusInside };

class TimingFields : public testing::SettingsPageTest {
  protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        microPause_ = make<TFrmMPSettings>();
        exercise_ = make<TFrmExceriseBreaks>();
    }

    TFrmEditable& page(Page which) {
        if (which == Page::MicroPause) return *microPause_;
        return *exercise_;
    }
    TOrvBreakSet& breakSet(Page which) {
        return which == Page::MicroPause ? *microPause_->MPMBreakSet1 : *exercise_->EBBreakSet;
    }
    // The page shown with the default document, in an active window so that the
    // focus moves as it does on a desktop.
    void showDefault(Page which) {
        show(page(which), DefaultSettingsText());
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    static QSpinBox* field(TOrvBreakSet& set, F which) {
        return set.findChildren<QSpinBox*>().at(static_cast<int>(which));
    }
    // Selects the field's text and types Keys over it, as a person does.
    void type(Page which, const Typing& typing) {
        QSpinBox* box = field(breakSet(which), typing.field);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(typing.keys));
    }
    void leave(Page which, Leaving how, F last) {
        if (how == Leaving::ByTab) {
            QTest::keyClick(field(breakSet(which), last), Qt::Key_Tab);
            ASSERT_FALSE(field(breakSet(which), last)->hasFocus());
        }
        // The Save button's click() leaves the focus where it is, as the toolbar's Save does.
        page(which).findChild<QPushButton*>("AdvGlowButton2")->click();
        ASSERT_TRUE(shown.empty()) << shown.front().text;
    }

    Timings onScreen(Page which) {
        TOrvBreakSet& set = breakSet(which);
        return {field(set, F::Cycle)->text().toInt(), field(set, F::Warning)->text().toInt(),
                field(set, F::Rest)->text().toInt()};
    }
    Timings stored(Page which) {
        const std::string prefix = which == Page::MicroPause ? "MP" : "EB";
        const std::string document = storedDocument();
        const auto value = [&](const char* name) { return std::stoi(ValueIn(document, prefix + name)); };
        return {value("CycleLength"), value("WarningPeriod"), value("RestDuration")};
    }

    std::unique_ptr<TFrmMPSettings> microPause_;
    std::unique_ptr<TFrmExceriseBreaks> exercise_;
};

// Micro-pause: cycle 1..20 min, warning from 10 s to 5 s before the cycle ends,
// rest from 5 s to 1 s before the warning ends; the default document holds 5 min,
// 15 s, 10 s. Exercise break: cycle 3..55 min, warning from 2 min to 1 min before
// the cycle, rest from 1 min to 1 min before the warning; the default 30, 5, 2.
TEST_F(TimingFields, ShowWhatIsSavedOnceLeftOrSaved) {
    const struct {
        const char* what;
        Page page;
        std::vector<Typing> typing;
        Timings expected;  // cycle, warning, rest
    } cases[] = {
        {"micro-pause cycle 0: its least", Page::MicroPause, {{F::Cycle, "0"}}, {1, 15, 10}},
        {"micro-pause cycle 25: the key past 20 is refused",
         Page::MicroPause,
         {{F::Cycle, "25"}},
         {2, 15, 10}},
        {"micro-pause warning 3, below its least", Page::MicroPause, {{F::Warning, "3"}}, {5, 10, 9}},
        {"micro-pause warning 0", Page::MicroPause, {{F::Warning, "0"}}, {5, 10, 9}},
        {"micro-pause warning 999 in a 5-minute cycle: the key past 295 is refused",
         Page::MicroPause,
         {{F::Warning, "999"}},
         {5, 99, 10}},
        {"micro-pause warning 295, its most in a 5-minute cycle",
         Page::MicroPause,
         {{F::Warning, "295"}},
         {5, 295, 10}},
        {"micro-pause rest 3, below its least", Page::MicroPause, {{F::Rest, "3"}}, {5, 15, 5}},
        {"micro-pause rest 99 with a warning of 15: the key past 14 is refused",
         Page::MicroPause,
         {{F::Rest, "99"}},
         {5, 15, 9}},
        {"a shorter micro-pause cycle cuts the warning typed before",
         Page::MicroPause,
         {{F::Warning, "200"}, {F::Rest, "150"}, {F::Cycle, "1"}},
         {1, 55, 54}},
        {"exercise cycle 0: its least, which cuts the warning and the rest",
         Page::ExerciseBreak,
         {{F::Cycle, "0"}},
         {3, 2, 1}},
        {"exercise cycle 1, below its least", Page::ExerciseBreak, {{F::Cycle, "1"}}, {3, 2, 1}},
        {"exercise cycle 60: the key past 55 is refused", Page::ExerciseBreak, {{F::Cycle, "60"}}, {6, 5, 2}},
        {"exercise cycle 4 cuts the warning", Page::ExerciseBreak, {{F::Cycle, "4"}}, {4, 3, 2}},
        {"exercise warning 45 in a 30-minute cycle: the key past 29 is refused",
         Page::ExerciseBreak,
         {{F::Warning, "45"}},
         {30, 4, 2}},
        {"exercise warning 0", Page::ExerciseBreak, {{F::Warning, "0"}}, {30, 2, 1}},
        {"exercise warning 30, the whole cycle", Page::ExerciseBreak, {{F::Warning, "30"}}, {30, 3, 2}},
        {"exercise rest 7 with a warning of 5: refused", Page::ExerciseBreak, {{F::Rest, "7"}}, {30, 5, 2}},
        {"exercise rest 0", Page::ExerciseBreak, {{F::Rest, "0"}}, {30, 5, 1}},
    };
    for (const Leaving leaving : {Leaving::ByTab, Leaving::BySaveWithTheFocusInside}) {
        for (const auto& item : cases) {
            SCOPED_TRACE(std::string(item.what) + (leaving == Leaving::ByTab ? ", Tab" : ", saved"));
            showDefault(item.page);
            for (const Typing& typing : item.typing) {
                type(item.page, typing);
                if (&typing != &item.typing.back())
                    QTest::keyClick(field(breakSet(item.page), typing.field), Qt::Key_Tab);
            }
            leave(item.page, leaving, item.typing.back().field);
            TOrvBreakSet& set = breakSet(item.page);
            EXPECT_EQ(onScreen(item.page), item.expected);
            EXPECT_EQ((Timings{set.Data_Cycle(), set.Data_Warning(), set.Data_Rest()}), item.expected);
            EXPECT_EQ(stored(item.page), item.expected);
        }
    }
}

// Each field's limits are the values its element accepts with the other two as
// they are, and follow them.
TEST_F(TimingFields, TakeOnlyWhatTheOthersLeaveRoomFor) {
    const auto limits = [&](Page which, F f) {
        const QSpinBox* box = field(breakSet(which), f);
        return std::pair{box->minimum(), box->maximum()};
    };
    showDefault(Page::MicroPause);
    EXPECT_EQ(limits(Page::MicroPause, F::Cycle), std::pair(1, 20));
    EXPECT_EQ(limits(Page::MicroPause, F::Warning), std::pair(10, 5 * 60 - 5));
    EXPECT_EQ(limits(Page::MicroPause, F::Rest), std::pair(5, 14));
    type(Page::MicroPause, {F::Cycle, "10"});
    EXPECT_EQ(limits(Page::MicroPause, F::Warning), std::pair(10, 10 * 60 - 5));
    type(Page::MicroPause, {F::Warning, "20"});
    EXPECT_EQ(limits(Page::MicroPause, F::Rest), std::pair(5, 19));

    showDefault(Page::ExerciseBreak);
    EXPECT_EQ(limits(Page::ExerciseBreak, F::Cycle), std::pair(3, 55));
    EXPECT_EQ(limits(Page::ExerciseBreak, F::Warning), std::pair(2, 29));
    EXPECT_EQ(limits(Page::ExerciseBreak, F::Rest), std::pair(1, 4));
    type(Page::ExerciseBreak, {F::Cycle, "4"});
    EXPECT_EQ(limits(Page::ExerciseBreak, F::Warning), std::pair(2, 3));
    EXPECT_EQ(limits(Page::ExerciseBreak, F::Rest), std::pair(1, 2));
}

// Every value a field accepts shows whole: the field is wide enough for the
// widest, and still ends before its unit label and the timeline.
TEST_F(TimingFields, ShowTheirWidestValueWhole) {
    // The line edit draws its text two pixels in from either side, and the cursor after it.
    constexpr int kTextMargins = 2 + 2 + 1;
    constexpr int kUnitLabelLeft = 153;
    const struct {
        Page page;
        std::string_view cycle, warning, rest;
    } pages[] = {
        {Page::MicroPause, element::MPCycleLength, element::MPWarningPeriod, element::MPRestDuration},
        {Page::ExerciseBreak, element::EBCycleLength, element::EBWarningPeriod, element::EBRestDuration}};
    for (const auto& item : pages) {
        showDefault(item.page);
        TOrvBreakSet& set = breakSet(item.page);
        const std::pair<F, std::string_view> fields[] = {
            {F::Cycle, item.cycle}, {F::Warning, item.warning}, {F::Rest, item.rest}};
        for (const auto& [which, element] : fields) {
            SCOPED_TRACE(std::string(element));
            const QSpinBox* box = field(set, which);
            const QString widest = QString::number(HighestEver(TimingRangeOf(element)));
            const QLineEdit* text = box->findChild<QLineEdit*>();
            EXPECT_GE(text->width(), box->fontMetrics().horizontalAdvance(widest) + kTextMargins);
            EXPECT_LT(box->geometry().right(), kUnitLabelLeft);
        }
    }
}

}  // namespace
}  // namespace tw
