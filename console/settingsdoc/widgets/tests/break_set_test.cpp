/*
 * Tests the break-set panel on the micro-pause page. They cover reading and writing its three
 * elements; how typed keys, the step buttons and FinishEdits settle values against limits and
 * against the other fields; read-only mode; and the timeline geometry the model computes. Fields
 * are reached by index: 0 is the cycle, 1 the rest, 2 the warning.
 */
#include "console/settingsdoc/widgets/break_set.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

#include "console/settingsdoc/widgets/tests/settings_pages.h"

namespace tw {
namespace {

// Returns the whole page so the panel it finds, with its designed limits and values, stays alive
// for the test.
std::unique_ptr<QWidget> pageWithBreakSet(TOrvBreakSet*& set) {
    std::unique_ptr<QWidget> page = testing::microPausePage();
    set = page->findChild<TOrvBreakSet*>();
    return page;
}

QSpinBox* field(const TQRBreakSet& set, int index) {
    return set.findChildren<QSpinBox*>().at(index);
}

// Only a key press is sent. Text carries the character the spin box inserts, and is empty for keys
// such as Return and Backspace.
void press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
}

// The document lists the rest first, yet a rest of 10 is accepted over the designed limit of 4
// only because the warning of 15 is read first and widens it. GetAsXML writes the elements in the
// order cycle, rest, warning.
TEST(TOrvBreakSet, ReadsTheWarningBeforeTheRest) {
    TOrvBreakSet* set = nullptr;
    const auto page = pageWithBreakSet(set);
    EXPECT_EQ(set->Data_Rest(), 4);  // as designed, with a rest limit of 4
    set->SetAsXML(
        "<Root><MPRestDuration>10</MPRestDuration><MPWarningPeriod>15</MPWarningPeriod>"
        "<MPCycleLength>5</MPCycleLength></Root>");
    EXPECT_EQ(set->Data_Rest(), 10);
    EXPECT_EQ(set->Data_Warning(), 15);
    EXPECT_EQ(set->GetAsXML(),
              "<MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
              "<MPWarningPeriod>15</MPWarningPeriod>");
    EXPECT_EQ(field(*set, 1)->text(), "10");
    // Values that are not whole numbers leave their field alone.
    set->SetAsXML("<Root><MPRestDuration>ten</MPRestDuration><MPWarningPeriod>15.5</MPWarningPeriod></Root>");
    EXPECT_EQ(set->Data_Rest(), 10);
    EXPECT_EQ(set->Data_Warning(), 15);
}

// A panel not placed on a page keeps its defaults of 4, 10 and 15. Without field names, all three
// elements take the object name.
TEST(TOrvBreakSet, NamesItsElementsAfterItselfWithoutFieldNames) {
    TOrvBreakSet set;
    set.setObjectName("Timing");
    EXPECT_EQ(set.GetAsXML(), "<Timing>4</Timing><Timing>10</Timing><Timing>15</Timing>");
    EXPECT_EQ(set.Name_CycleLength(), "");
    EXPECT_EQ(set.Title(), "MP / EB settings:");
    EXPECT_FALSE(set.AutoSize());
}

TEST(TQRBreakSet, FollowsTypingAndTheButtons) {
    TOrvBreakSet* set = nullptr;
    const auto page = pageWithBreakSet(set);
    int changes = 0;
    QObject::connect(set, &TQRBreakSet::SettingChange, [&] { ++changes; });
    QSpinBox* warning = field(*set, 2);

    warning->selectAll();
    press(warning, Qt::Key_Backspace);  // emptied without a digit: the minimum
    EXPECT_EQ(set->Data_Warning(), 2);
    EXPECT_EQ(warning->text(), "2");
    EXPECT_GT(changes, 0);

    press(warning, Qt::Key_0, "0");  // "20"
    EXPECT_EQ(set->Data_Warning(), 20);
    // A warning of 20 lowers the rest's maximum to 19, one unit before the warning, the default
    // margin.
    EXPECT_EQ(set->Model().Maximum(BreakField::Rest), 19);

    QSpinBox* cycle = field(*set, 0);
    set->SetData_Cycle(55);
    cycle->stepBy(1);  // the limit holds
    EXPECT_EQ(set->Data_Cycle(), 55);
    EXPECT_EQ(cycle->text(), "55");
    // The value was held at 55 by its limit, so stepping down by two gives 53.
    cycle->stepBy(-2);
    EXPECT_EQ(set->Data_Cycle(), 53);
}

// While the user types, a value below the least stays as typed; Enter, leaving
// the field or a save settle it, and the field then shows what the panel holds.
TEST(TQRBreakSet, ShowsWhatItHoldsOnceTheTypingIsDone) {
    TOrvBreakSet* set = nullptr;
    const auto page = pageWithBreakSet(set);
    QSpinBox* warning = field(*set, 2);
    // The page gives the warning a minimum of 2 and a maximum of 299.
    EXPECT_EQ(warning->minimum(), 2);
    EXPECT_EQ(warning->maximum(), 5 * 60 - 1);

    warning->selectAll();
    press(warning, Qt::Key_1, "1");
    EXPECT_EQ(warning->text(), "1");
    EXPECT_EQ(set->Data_Warning(), 1);
    // Return settles the 1 to the minimum of 2, and the field then shows it.
    press(warning, Qt::Key_Return);
    EXPECT_EQ(warning->text(), "2");
    EXPECT_EQ(set->Data_Warning(), 2);

    // A key past the most is refused.
    warning->selectAll();
    press(warning, Qt::Key_9, "9");
    press(warning, Qt::Key_9, "9");
    press(warning, Qt::Key_9, "9");
    // A third 9 would make 999, above 299, so it is dropped.
    EXPECT_EQ(warning->text(), "99");
    EXPECT_EQ(set->Data_Warning(), 99);

    // 0 gives 1 at once, and typing goes on after it.
    QSpinBox* cycle = field(*set, 0);
    cycle->selectAll();
    press(cycle, Qt::Key_0, "0");
    EXPECT_EQ(cycle->text(), "1");
    EXPECT_EQ(warning->text(), "59");  // the rules cut the warning to end before the cycle
    // The next digit is appended to the 1 shown, giving 12.
    press(cycle, Qt::Key_2, "2");
    EXPECT_EQ(cycle->text(), "12");
    EXPECT_EQ(set->Data_Cycle(), 12);

    QSpinBox* rest = field(*set, 1);
    rest->selectAll();
    press(rest, Qt::Key_0, "0");
    press(rest, Qt::Key_Backspace);
    EXPECT_EQ(rest->text(), "1");  // emptied by Backspace: the least
    // The new minimum of 3 leaves the value as it is. A typed 2 stays until FinishEdits raises it
    // to 3.
    set->SetLimits(BreakField::Rest, 3, 50);
    rest->selectAll();
    press(rest, Qt::Key_2, "2");
    EXPECT_EQ(rest->text(), "2");
    set->FinishEdits();
    EXPECT_EQ(rest->text(), "3");
    EXPECT_EQ(set->Data_Rest(), 3);
}

// Read-only stops editing, but each Tick still moves the rest block along the bar.
TEST(TQRBreakSet, ReadOnlyFieldsKeepTheTimelineMoving) {
    TOrvBreakSet* set = nullptr;
    const auto page = pageWithBreakSet(set);
    set->SetRead_Only(true);
    EXPECT_TRUE(set->Read_Only());
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(field(*set, index)->isReadOnly());
    set->Tick();
    const int left = set->Model().RestBlock().left;
    set->Tick();
    EXPECT_NE(set->Model().RestBlock().left, left);
}

TEST(TQRBreakSet, DrawsTheTimelineFromTheModel) {
    TOrvBreakSet* set = nullptr;
    const auto page = pageWithBreakSet(set);
    set->SetAsXML(
        "<Root><MPCycleLength>5</MPCycleLength><MPWarningPeriod>15</MPWarningPeriod>"
        "<MPRestDuration>10</MPRestDuration></Root>");
    set->Tick();  // the first tick lays the panel out (414 wide: bar 200)
    QList<QLabel*> labels = set->findChildren<QLabel*>();
    const auto cycleBar =
        std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "5 min"; });
    ASSERT_NE(cycleBar, labels.end());
    EXPECT_EQ((*cycleBar)->geometry(), QRect(176, 30, 200, 17));
    // The warning block ends where the bar ends: it is 10 wide and starts at 176 + 200 − 10.
    EXPECT_EQ(set->Model().WarningBlock(), (Span{176 + 190, 10}));
    EXPECT_GE(set->TimerInterval(), BreakSetModel::kShortestTimerPeriod);

    // The new unit's label shows at the next layout, which setting the cycle brings about.
    set->SetUnit(BreakField::Cycle, buMin);
    set->SetData_Cycle(6);
    EXPECT_EQ((*cycleBar)->text(), "6 Min");
}

}  // namespace
}  // namespace tw
