/*
 * Tests the TCustomiser wizard's page walk and the record it builds. A walk goes from the start
 * page to the rests page, through the measurement pages, to the finish page. A ticked rest box
 * removes the arm or foot rest height page, and calculating keeps only the six person
 * measurements. The tests drive the wizard through GoNext, GoBack and the Store calls, and read it
 * through View() and Answers(), as the window would.
 */
#include "console/health/core/customiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tw {
namespace {

// A page as the user sees it: its tab, or the measurement's title and page line.
std::string describe(const TCustomiserView& view) {
    // Measurement pages are named by title and page line, and other tabs by a fixed word, so a
    // walk compares as a list of strings.
    switch (view.tab) {
        case TCustomiserTab::Start:
            return "start";
        case TCustomiserTab::Perf:
            return "rests";
        case TCustomiserTab::Finish:
            return "finish";
        case TCustomiserTab::Measure:
            break;
    }
    return std::string(view.measure->title) + " " + view.pageText;
}

// Numbers the titles from 1 and gives each the same total, for example "Pan height: Page 9 of 13".
std::vector<std::string> measurePages(std::initializer_list<const char*> titles, int count) {
    std::vector<std::string> pages;
    int page = 0;
    for (const char* title : titles) {
        pages.push_back(std::string(title) + " Page " + std::to_string(++page) + " of " +
                        std::to_string(count));
    }
    return pages;
}

struct WalkCase {
    const char* name;
    bool calculating;
    bool noArmRest;
    bool noFootRest;
    std::vector<std::string> measures;
};

TEST(CustomiserWalk, PagesForEachChoiceForwardsAndBack) {
    // All thirteen measurements in walk order. The three shorter lists drop arm support height,
    // foot rest height, or both.
    const auto all = {
        "Shoulder to elbow:",  "Elbow to fingertip:", "Shoulder to buttock:", "Eye to buttock:",
        "Back to buttock:",    "Knee to foot:",       "Back support height:", "Arm support height:",
        "Pan height:",         "Foot rest height:",   "Monitor height:",      "Keyboard height:",
        "Distance from chair:"};
    const auto noArm = {
        "Shoulder to elbow:", "Elbow to fingertip:", "Shoulder to buttock:", "Eye to buttock:",
        "Back to buttock:",   "Knee to foot:",       "Back support height:", "Pan height:",
        "Foot rest height:",  "Monitor height:",     "Keyboard height:",     "Distance from chair:"};
    const auto noFoot = {
        "Shoulder to elbow:", "Elbow to fingertip:", "Shoulder to buttock:", "Eye to buttock:",
        "Back to buttock:",   "Knee to foot:",       "Back support height:", "Arm support height:",
        "Pan height:",        "Monitor height:",     "Keyboard height:",     "Distance from chair:"};
    const auto neither = {
        "Shoulder to elbow:", "Elbow to fingertip:", "Shoulder to buttock:", "Eye to buttock:",
        "Back to buttock:",   "Knee to foot:",       "Back support height:", "Pan height:",
        "Monitor height:",    "Keyboard height:",    "Distance from chair:"};
    // Calculating asks only the six person measurements.
    const auto person = {"Shoulder to elbow:", "Elbow to fingertip:", "Shoulder to buttock:",
                         "Eye to buttock:",    "Back to buttock:",    "Knee to foot:"};
    const std::vector<WalkCase> cases = {
        {"check, both boxes unticked", false, false, false, measurePages(all, 13)},
        {"check, no arm rest", false, true, false, measurePages(noArm, 12)},
        {"check, no foot rest", false, false, true, measurePages(noFoot, 12)},
        {"check, neither rest", false, true, true, measurePages(neither, 11)},
        {"calculate", true, false, false, measurePages(person, 6)},
    };
    for (const WalkCase& c : cases) {
        TCustomiser wizard;
        // The task is chosen on the start page, before the first Next.
        wizard.SetCalculating(c.calculating);
        std::vector<std::string> forward = {describe(wizard.View())};
        EXPECT_FALSE(wizard.View().backEnabled) << c.name;
        wizard.GoNext();
        forward.push_back(describe(wizard.View()));
        // The rest boxes are stored while on the rests page, before Next picks the measurement
        // pages.
        wizard.StoreArmRest(c.noArmRest);
        wizard.StoreFootRest(c.noFootRest);
        // The cap of 20 pages bounds the loop if the finish page is never reached.
        while (wizard.View().tab != TCustomiserTab::Finish && forward.size() < 20) {
            EXPECT_TRUE(wizard.View().nextEnabled) << c.name << ": " << forward.back();
            wizard.GoNext();
            forward.push_back(describe(wizard.View()));
        }
        std::vector<std::string> expected = {"start", "rests"};
        expected.insert(expected.end(), c.measures.begin(), c.measures.end());
        expected.push_back("finish");
        EXPECT_EQ(forward, expected) << c.name;
        // Next is closed on the checking walk's finish page; on the calculating
        // walk it stays open and leaves the finish page showing.
        EXPECT_EQ(wizard.View().nextEnabled, c.calculating) << c.name;
        if (c.calculating) {
            wizard.GoNext();
            EXPECT_EQ(describe(wizard.View()), "finish") << c.name;
        }

        std::vector<std::string> backward = {describe(wizard.View())};
        // Back is followed until it is disabled. Reversed, the pages must match the forward walk,
        // start page included.
        while (wizard.View().backEnabled && backward.size() < 20) {
            wizard.GoBack();
            backward.push_back(describe(wizard.View()));
        }
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, expected) << c.name;
    }
}

TEST(CustomiserWalk, EachMeasurementPageStoresItsOwnRecordByte) {
    TCustomiser wizard;
    wizard.GoNext();
    wizard.StoreValue(99);  // the rests page keeps no value
    // Each Next enters the next measurement page. Its picture is A1..A6 for steps up to 6 and then
    // B followed by step - 6, and the stored 100 + step lands in that measurement's record byte.
    for (int step = kFirstMeasureStep; step <= kLastMeasureStep; ++step) {
        wizard.GoNext();
        const TCustomiserView view = wizard.View();
        ASSERT_EQ(view.tab, TCustomiserTab::Measure);
        EXPECT_EQ(view.measure->picture,
                  (step <= 6 ? "A" : "B") + std::to_string(step <= 6 ? step : step - 6));
        wizard.StoreValue(100 + step);
    }
    // The expected record holds centimetres in the unit byte and 101 upwards in the measure bytes,
    // in order.
    TMeasureRecord expected{};
    expected[rbUnit] = kUnitCentimetres;
    for (int i = 0; i < kMeasureCount; ++i)
        expected[rbFirstMeasure + i] = static_cast<uint8_t>(101 + i);
    EXPECT_EQ(wizard.Answers(), expected);

    // Finish then Back returns to the last measurement page, showing its stored value.
    wizard.GoNext();
    wizard.GoBack();
    EXPECT_EQ(wizard.View().value, 113) << "back from the finish, the last page shows its value";
    // 0x1FF is wider than a byte, and the record keeps 0xFF.
    wizard.StoreValue(0x1FF);
    EXPECT_EQ(wizard.Answers()[RecordByteOf(TMeasure::DistanceFromChair)], 0xFF) << "the low 8 bits";
}

TEST(CustomiserWalk, FinishOnTheFirstMeasurementPageHoldsThatValueAlone) {
    TCustomiser wizard;
    // Two Nexts reach the first measurement page, so the record holds only its value beside the
    // unit.
    wizard.GoNext();
    wizard.GoNext();
    wizard.StoreValue(36);
    TMeasureRecord expected{};
    expected[rbUnit] = kUnitCentimetres;
    expected[RecordByteOf(TMeasure::ShoulderToElbow)] = 36;
    EXPECT_EQ(wizard.Answers(), expected);
}

TEST(CustomiserWalk, ChoosingTheOtherTaskStartsAfresh) {
    TCustomiser wizard;
    wizard.GoNext();
    wizard.StoreArmRest(true);
    wizard.StoreFootRest(true);
    wizard.GoNext();
    wizard.StoreValue(40);
    // Two Backs from the first measurement page reach the start page.
    wizard.GoBack();
    wizard.GoBack();
    ASSERT_EQ(wizard.View().tab, TCustomiserTab::Start);
    // Choosing calculate on the start page drops the stored value and both ticked boxes, leaving
    // only the centimetre unit.
    wizard.SetCalculating(true);
    TMeasureRecord expected{};
    expected[rbUnit] = kUnitCentimetres;
    EXPECT_EQ(wizard.Answers(), expected);
    EXPECT_EQ(wizard.View().setUpType, kCalculateNewText);
    wizard.GoNext();
    EXPECT_FALSE(wizard.View().noArmRest);
    EXPECT_FALSE(wizard.View().noFootRest);
    EXPECT_TRUE(wizard.View().centimetres);
}

}  // namespace
}  // namespace tw
