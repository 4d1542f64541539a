// The micro-pause, exercise-break and advanced pages over the settings document:
// what they show, what a managed installation locks, and what a save stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "console/installed_parts.h"
#include "console/settingsdoc/widgets/bound_controls.h"
#include "console/settingsdoc/widgets/break_set.h"
#include "console/settingspages/advanced_settings_page.h"
#include "console/settingspages/exercise_break_page.h"
#include "console/settingspages/micro_pause_page.h"
#include "console/settingspages/page_parts.h"
#include "console/settingspages/tests/settings_page_fixture.h"
#include "lib/action_errors.h"
#include "lib/break_settings_table.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::DefaultWith;
using testing::DefaultWithValues;
using testing::ValueIn;

// Full paths of the entries directly inside Folder, in directory order; a missing folder gives an
// empty list instead of the exception directory_iterator would throw.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().string());
    return names;
}

// Adds the enabled-control check and a save run through RunUserAction, so a failing save is seen
// in the recorded message boxes (shown) that tests check afterwards.
class SettingsPages : public testing::SettingsPageTest {
  protected:
    // The controls of Page that are enabled, among Names.
    static std::vector<std::string> enabled(const QWidget& page, const std::vector<std::string>& names) {
        std::vector<std::string> on;
        // Names keep their given order, so the result compares element by element with the
        // expected lists; a name with no control fails the expectation and counts as not enabled.
        for (const std::string& name : names) {
            const auto* control = page.findChild<QWidget*>(QString::fromStdString(name));
            EXPECT_NE(control, nullptr) << name;
            if (control != nullptr && control->isEnabled()) on.push_back(name);
        }
        return on;
    }
    void save(TFrmEditable& page) {
        RunUserAction(&page, [&] { page.SaveSettings(); });
    }
};

// The micro-pause page's lockable controls, in the order the expected lists of the test below use,
// since enabled() keeps this order.
const std::vector<std::string> kMicroPauseControls{"ChkMPEnabled", "MPMBreakSet1", "ChkVisualRem",
                                                   "ChkAudRem",    "CmbRemStyle",  "CmbRemSound",
                                                   "MPQuotesFile"};
// The exercise-break page's lockable controls; the reminder controls share their names with the
// micro-pause page's and are looked up within their own page.
const std::vector<std::string> kExerciseControls{"ChkEBEnabled", "EBBreakSet",  "ChkVisualRem", "ChkAudRem",
                                                 "CmbRemStyle",  "CmbRemSound", "ChkEnforce",   "ChkAudDesc",
                                                 "Shakes",       "Wrist"};

TEST_F(SettingsPages, AManagedInstallationLocksWhatTheDocumentsPermissionsForbid) {
    // A copy of Names without those in Gone, order kept, used to build the expected enabled lists.
    const auto drop = [](std::vector<std::string> names, const std::vector<std::string>& gone) {
        std::erase_if(names,
                      [&](const std::string& name) { return std::ranges::find(gone, name) != gone.end(); });
        return names;
    };
    // Each case gives the mode, the document, the controls left enabled on each page and whether
    // both break sets are read-only. In the third case the style member is 0 and the quotes member
    // is x instead of -1, so style and quotes lock while sound stays; the last document has no
    // permission groups, so everything with a member locks, break sets included.
    const struct {
        const char* what;
        bool managed;
        std::string document;
        std::vector<std::string> microPauseEnabled;
        std::vector<std::string> exerciseEnabled;
        bool breakSetsReadOnly;
    } cases[] = {
        {"standalone: nothing locked", false, DefaultSettingsText(), kMicroPauseControls, kExerciseControls,
         false},
        {"managed, default document: only the enable boxes", true, DefaultSettingsText(),
         drop(kMicroPauseControls, {"ChkMPEnabled"}), drop(kExerciseControls, {"ChkEBEnabled"}), false},
        {"managed, style and quotes forbidden", true,
         DefaultWith(
             "<MPReminderStyle>-1</MPReminderStyle><MPReminderSound>-1</MPReminderSound><MPQuotesFile>-1",
             "<MPReminderStyle>0</MPReminderStyle><MPReminderSound>-1</MPReminderSound><MPQuotesFile>x"),
         drop(kMicroPauseControls, {"ChkMPEnabled", "CmbRemStyle", "MPQuotesFile"}),
         drop(kExerciseControls, {"ChkEBEnabled"}), false},
        {"managed, no permission groups: everything with a member locked",
         true,
         "<Root><MPCycleLength>7</MPCycleLength></Root>",
         {"MPMBreakSet1"},
         {"EBBreakSet", "Shakes", "Wrist"},
         true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // The mode is set and the console's settings loaded again before the pages are built, so
        // each case starts from its own mode and not the previous case's.
        program.setStandalone(!item.managed);
        context.Settings().Load(false);
        auto microPause = make<TFrmMPSettings>();
        show(*microPause, item.document);
        EXPECT_EQ(enabled(*microPause, kMicroPauseControls), item.microPauseEnabled);
        auto exercise = make<TFrmExceriseBreaks>();
        show(*exercise, item.document);
        EXPECT_EQ(enabled(*exercise, kExerciseControls), item.exerciseEnabled);
        // The break sets stay enabled; a forbidden one is read-only instead.
        EXPECT_EQ(microPause->MPMBreakSet1->Read_Only(), item.breakSetsReadOnly);
        EXPECT_EQ(exercise->EBBreakSet->Read_Only(), item.breakSetsReadOnly);
    }
}

TEST_F(SettingsPages, AForbiddenBreakSetCannotBeEditedButItsTimelineMoves) {
    useManagedInstallation();
    auto page = make<TFrmMPSettings>();
    // Only the first element named MPBreakSet is set to false; in a managed installation that
    // forbids the micro-pause break set.
    show(*page, DefaultWithValues({{"MPBreakSet", "false"}}));
    TOrvBreakSet& set = *page->MPMBreakSet1;
    EXPECT_TRUE(set.isEnabled());
    EXPECT_TRUE(set.Read_Only());
    for (QAbstractSpinBox* field : set.findChildren<QAbstractSpinBox*>())
        EXPECT_TRUE(field->isReadOnly());
    // Two ticks are compared with each other, so the check is that the timeline keeps moving while
    // every field refuses edits.
    set.Tick();
    const int left = set.Model().RestBlock().left;
    set.Tick();
    EXPECT_NE(set.Model().RestBlock().left, left);

    // Shown again with the member true, the fields can be edited again.
    show(*page, DefaultSettingsText());
    EXPECT_FALSE(set.Read_Only());
}

TEST_F(SettingsPages, TheMicroPauseTimingsFollowTheBreakSetRules) {
    // Cycle in minutes, rest and warning in seconds, and what a save stores. Traced: 5/15/15 keeps
    // the warning at 15 and puts rest one below it at 14; 5/5/5 raises the warning to its least of
    // 10; cycle 1 caps the warning at 60-5=55; cycle 30 is cut to its most of 20; 20/1400/1400
    // caps the warning at 20*60-5=1195 and rest at 1194.
    const struct {
        int cycle;
        int rest;
        int warning;
        std::string savedCycle;
        std::string savedRest;
        std::string savedWarning;
    } cases[] = {
        {5, 10, 15, "5", "10", "15"},  // read warning first: shown and saved unchanged
        {5, 15, 15, "5", "14", "15"},  // rest below the warning
        {5, 5, 5, "5", "5", "10"},     // the warning's least, the rest's least
        {1, 10, 60, "1", "10", "55"},  // the warning ends 5 seconds before the cycle
        {30, 10, 15, "20", "10", "15"}, {20, 1400, 1400, "20", "1194", "1195"},
    };
    // One page serves every case: show() reads the stored file again each time, so nothing set in
    // one case carries into the next.
    auto page = make<TFrmMPSettings>();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.cycle);
        show(*page, DefaultWithValues({{"MPCycleLength", std::to_string(item.cycle)},
                                       {"MPRestDuration", std::to_string(item.rest)},
                                       {"MPWarningPeriod", std::to_string(item.warning)}}));
        // The rest as the page holds it is checked before the save, then all three timings as the
        // document stores them.
        EXPECT_EQ(std::to_string(page->MPMBreakSet1->Data_Rest()), item.savedRest);
        save(*page);
        ASSERT_TRUE(shown.empty()) << shown.front().text;
        EXPECT_EQ(ValueIn(storedDocument(), "MPCycleLength"), item.savedCycle);
        EXPECT_EQ(ValueIn(storedDocument(), "MPRestDuration"), item.savedRest);
        EXPECT_EQ(ValueIn(storedDocument(), "MPWarningPeriod"), item.savedWarning);
    }
}

// The pop-ups reset a preferences record whose timings fall outside the ranges of
// the settings table (IsAccepted, their check's own test). So whatever a page's
// break set holds, and a save stores, lies inside them: the fields are driven to
// each side of every limit, in each order a document or a person may give them.
TEST_F(SettingsPages, EveryTimingAPageCanSaveIsOneTheRemindersAccept) {
    // Both pages are built once; the loops below drive their break sets only through the setters,
    // with no show() between combinations.
    auto microPause = make<TFrmMPSettings>();
    auto exercise = make<TFrmExceriseBreaks>();
    const struct {
        TOrvBreakSet* set;
        std::string_view cycle;
        std::string_view warning;
        std::string_view rest;
    } sets[] = {
        {microPause->MPMBreakSet1, element::MPCycleLength, element::MPWarningPeriod, element::MPRestDuration},
        {exercise->EBBreakSet, element::EBCycleLength, element::EBWarningPeriod, element::EBRestDuration},
    };
    // Nine probes per element: 0, 1, each side of its lowest, each side of the highest it can ever
    // take, and 65535. Three fields of nine give 729 combinations per break set, each applied in
    // two orders.
    const auto probes = [](std::string_view element) {
        const TimingRange range = TimingRangeOf(element);
        const int lowest = range.lowest;
        const int highest = static_cast<int>(HighestEver(range));
        return std::vector<int>{0,           1,       lowest - 1,  lowest, lowest + 1,
                                highest - 1, highest, highest + 1, 65535};
    };
    for (const auto& item : sets) {
        SCOPED_TRACE(std::string(item.cycle));
        TOrvBreakSet& set = *item.set;
        // The cycle is checked on its own (0), the warning against the cycle and the rest against
        // the warning, the order the pop-ups check them in; the message gives what was set and
        // what the set ended up holding.
        const auto expectAccepted = [&](const char* order, int cycle, int warning, int rest) {
            EXPECT_TRUE(IsAccepted(TimingRangeOf(item.cycle), set.Data_Cycle(), 0) &&
                        IsAccepted(TimingRangeOf(item.warning), set.Data_Warning(), set.Data_Cycle()) &&
                        IsAccepted(TimingRangeOf(item.rest), set.Data_Rest(), set.Data_Warning()))
                << order << " " << cycle << "/" << warning << "/" << rest << " held as " << set.Data_Cycle()
                << "/" << set.Data_Warning() << "/" << set.Data_Rest();
        };
        for (const int cycle : probes(item.cycle)) {
            for (const int warning : probes(item.warning)) {
                for (const int rest : probes(item.rest)) {
                    set.SetData_Cycle(cycle), set.SetData_Warning(warning), set.SetData_Rest(rest);
                    expectAccepted("as a document gives them", cycle, warning, rest);
                    // Starting from the rest, each setter meets the other two still holding the
                    // previous combination, so the clamping must hold whichever field moves last.
                    set.SetData_Rest(rest), set.SetData_Warning(warning), set.SetData_Cycle(cycle);
                    expectAccepted("the other way round", cycle, warning, rest);
                }
            }
        }
    }
    // And what a save stores at the limits' ends.
    for (const auto& values : {std::pair{"1", "0"}, std::pair{"65535", "65535"}}) {
        // Both groups get the same ends: cycle 1 with warning and rest 0, then 65535 for all. The
        // exercise page is shown from what the micro-pause save stored, so its save must keep the
        // micro-pause values it did not edit.
        const std::string document = DefaultWithValues({{"MPCycleLength", values.first},
                                                        {"MPWarningPeriod", values.second},
                                                        {"MPRestDuration", values.second},
                                                        {"EBCycleLength", values.first},
                                                        {"EBWarningPeriod", values.second},
                                                        {"EBRestDuration", values.second}});
        show(*microPause, document);
        save(*microPause);
        show(*exercise, storedDocument());
        save(*exercise);
        const std::string stored = storedDocument();
        for (const auto& item : sets) {
            const auto value = [&](std::string_view name) {
                return std::stoi(ValueIn(stored, std::string(name)));
            };
            EXPECT_TRUE(IsAccepted(TimingRangeOf(item.cycle), value(item.cycle), 0) &&
                        IsAccepted(TimingRangeOf(item.warning), value(item.warning), value(item.cycle)) &&
                        IsAccepted(TimingRangeOf(item.rest), value(item.rest), value(item.warning)))
                << stored;
        }
    }
}

// The toolbar's Save leaves the focus in the field being typed in.
TEST_F(SettingsPages, AValueStillBeingTypedIsBroughtWithinTheLimitsBeforeItIsSaved) {
    auto page = make<TFrmMPSettings>();
    show(*page, DefaultSettingsText());
    // The third spin box is the one Data_Warning reports, as the assertion below confirms.
    auto* warning = page->MPMBreakSet1->findChildren<QSpinBox*>().at(2);
    warning->setFocus();
    warning->selectAll();
    // With the text selected, this single key replaces it; the event is sent straight to the box,
    // which keeps its focus through the save.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QApplication::sendEvent(warning, &press);
    ASSERT_EQ(page->MPMBreakSet1->Data_Warning(), 3);  // below its least while typed
    page->SaveSettings();
    // The save is called with the focus still in the field, and brings 3 up to the warning's least
    // of 10 both in the document and in the field.
    EXPECT_EQ(ValueIn(storedDocument(), "MPWarningPeriod"), "10");
    EXPECT_EQ(warning->value(), 10);
}

TEST_F(SettingsPages, TheQuotesBoxListsTheQuotesFilesAndStoresTheChosenName) {
    // The files are created before the page is built and no show() comes before the count check,
    // so the list is filled when the page is made.
    const std::string quotes = program.path() + "Addins/Quotes/";
    fs::create_directories(quotes);
    std::ofstream(quotes + "wisdom.txt") << "x\n";
    std::ofstream(quotes + "my quotes.txt") << "y\n";
    auto page = make<TFrmMPSettings>();
    QComboBox& box = *page->MPQuotesFile;
    // Three entries for two files, with Wisdom at both 0 and 2; the cases below expect a stored
    // Wisdom to select 0.
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "Wisdom");
    EXPECT_EQ(box.itemText(1), "My Quotes");
    EXPECT_EQ(box.itemText(2), "Wisdom");

    const struct {
        const char* stored;
        int selected;
        const char* saved;
    } cases[] = {
        {"Wisdom", 0, "Wisdom"},
        {"My Quotes", 1, "My Quotes"},
        {"Gone", -1, ""},  // no listed file: nothing selected, stored empty
    };
    for (const auto& item : cases) {
        show(*page, DefaultWithValues({{"MPQuotesFile", item.stored}}));
        EXPECT_EQ(box.currentIndex(), item.selected) << item.stored;
        save(*page);
        EXPECT_EQ(ValueIn(storedDocument(), "MPQuotesFile"), item.saved) << item.stored;
    }
}

TEST_F(SettingsPages, AReminderSoundOutsideTheListSelectsNothing) {
    auto page = make<TFrmMPSettings>();
    // 4 lies outside the sound list, so no item is selected; the default document then selects
    // index 2 again.
    show(*page, DefaultWithValues({{"MPReminderSound", "4"}}));
    EXPECT_EQ(page->CmbRemSound->currentIndex(), -1);
    show(*page, DefaultSettingsText());
    EXPECT_EQ(page->CmbRemSound->currentIndex(), 2);  // "Loud|3"
}

TEST_F(SettingsPages, MoreInformationOpensTheNoteOnMicropauses) {
    auto page = make<TFrmMPSettings>();
    show(*page, DefaultSettingsText());
    page->HlblMore1Click();
    EXPECT_TRUE(page->HTMLPopup->isVisible());
    EXPECT_TRUE(page->HTMLPopup->Text().startsWith("Each micropause only needs to be 5 to 10 seconds long"));
    EXPECT_TRUE(page->HTMLPopup->Text().endsWith("and to rest your eyes."));
    page->HTMLPopup->hide();
}

TEST_F(SettingsPages, TheExerciseCycleWarnsWhenItComesTooCloseToTheMicropauseCycle) {
    // Cycles are in minutes. By these cases the label shows for an exercise cycle below the
    // micro-pause one (8 against 9) and up to 3 minutes above it (33 against 30), but not at 4 or
    // more above (34 and 40 against 30).
    const struct {
        int exerciseCycle;
        int microPauseCycle;
        bool warned;
    } cases[] = {{8, 9, true}, {40, 30, false}, {33, 30, true}, {34, 30, false}};
    auto page = make<TFrmExceriseBreaks>();
    for (const auto& item : cases) {
        show(*page, DefaultWithValues({{"EBCycleLength", std::to_string(item.exerciseCycle)},
                                       {"MPCycleLength", std::to_string(item.microPauseCycle)}}));
        // isVisible is true only if the label's parents are shown too, which show() does for the
        // area and the page.
        EXPECT_EQ(page->lblEBCloseError->isVisible(), item.warned)
            << item.exerciseCycle << "/" << item.microPauseCycle;
    }
    // Editing the cycle updates it at once.
    show(*page, DefaultSettingsText());  // 30 against 5
    EXPECT_FALSE(page->lblEBCloseError->isVisible());
    // The label follows the setter at once, with no save or second show.
    page->EBBreakSet->SetData_Cycle(7);
    EXPECT_TRUE(page->lblEBCloseError->isVisible());
}

TEST_F(SettingsPages, TheSpokenDescriptionSwitchReachesTheExerciseCoach) {
    auto page = make<TFrmExceriseBreaks>();
    for (const bool on : {true, false, true}) {
        // The first round starts from the default; later rounds show what the previous save
        // stored, so each save is checked against a document the page itself wrote.
        show(*page, storedDocument().empty() ? DefaultSettingsText() : storedDocument());
        page->ChkAudDesc->setChecked(on);
        save(*page);
        ASSERT_TRUE(shown.empty()) << shown.front().text;
        // The coach follows DescExAudibly; EBAudibleEx, its own key, agrees.
        TClientAddInSettings coach;
        ASSERT_TRUE(coach.LoadFromXml(storedDocument()));
        EXPECT_EQ(coach.GetBool("EBAudibleEx"), on);
        EXPECT_EQ(coach.GetBool("DescExAudibly"), on);
        EXPECT_TRUE(coach.GetBool("EBPermissions.DescExAudibly"));  // the permission is left alone
    }
}

TEST_F(SettingsPages, TheExercisesStandInFourColumnsAndAreSaved) {
    auto page = make<TFrmExceriseBreaks>();
    show(*page, DefaultSettingsText());
    QGroupBox& group = *page->Excerises;
    // Equal x means the same column: Shakes with Chin, then Squeeze, then Posture, then Horizontal
    // with Circles gives four columns left to right.
    const auto x = [&](const char* name) { return group.findChild<QWidget*>(name)->x(); };
    EXPECT_EQ(x("Shakes"), x("Chin"));
    EXPECT_LT(x("Shakes"), x("Squeeze"));
    EXPECT_LT(x("Squeeze"), x("Posture"));
    EXPECT_LT(x("Posture"), x("Horizontal"));
    EXPECT_EQ(x("Horizontal"), x("Circles"));
    group.findChild<TOrvCheckBox*>("Wrist")->setChecked(false);
    save(*page);
    // An unchecked box is stored as 0 and a checked one as -1.
    EXPECT_EQ(ValueIn(storedDocument(), "Wrist"), "0");
    EXPECT_EQ(ValueIn(storedDocument(), "Shakes"), "-1");
}

TEST_F(SettingsPages, TheAdvancedPageShowsAndStoresActivityAndClosingRules) {
    auto page = make<TFrmAdvancedBRSettings>();
    show(*page, DefaultSettingsText());
    EXPECT_TRUE(page->OrvCheckBox1->isChecked());
    EXPECT_TRUE(page->OrvCheckBox2->isChecked());
    EXPECT_TRUE(page->OrvCheckBox3->isChecked());
    EXPECT_FALSE(page->OrvCheckBox4->isChecked());
    // Radio indexes from the default document: 0 for the micro-pause closing rule, 1 for the
    // exercise one.
    EXPECT_EQ(page->OrvRadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(page->OrvRadioGroup2->ItemIndex(), 1);

    // Numbers clamp to the items: 5 becomes 1, -7 becomes -1 (no selection). "soon" keeps what the
    // page showed before, the 1 from the 5 case above, so the order of these cases matters.
    const struct {
        const char* mpClose;
        const char* ebClose;
        std::string savedMp;
        std::string savedEb;
    } cases[] = {
        {"0", "1", "0", "1"},
        {"5", "-7", "1", "-1"},   // limited to the items, or none
        {"soon", "1", "1", "1"},  // not a number: the selection shown before stays
    };
    for (const auto& item : cases) {
        show(*page, DefaultWithValues({{"MPCloseOnCycleEnd", item.mpClose},
                                       {"EBCloseOnCycleEnd", item.ebClose},
                                       {"ActivityOnKeyPress", "true"},
                                       {"ActivityOnMouseMove", "false"}}));
        save(*page);
        ASSERT_TRUE(shown.empty()) << shown.front().text;
        EXPECT_EQ(ValueIn(storedDocument(), "MPCloseOnCycleEnd"), item.savedMp) << item.mpClose;
        EXPECT_EQ(ValueIn(storedDocument(), "EBCloseOnCycleEnd"), item.savedEb) << item.ebClose;
        // The activity switches are given as true and false but stored as -1 and 0.
        EXPECT_EQ(ValueIn(storedDocument(), "ActivityOnKeyPress"), "-1");
        EXPECT_EQ(ValueIn(storedDocument(), "ActivityOnMouseMove"), "0");
    }
}

TEST_F(SettingsPages, AManagedSaveLeavesOneParsableUploadRecordEachTime) {
    useManagedInstallation();
    auto page = make<TFrmMPSettings>();
    show(*page, DefaultSettingsText());
    page->MPMBreakSet1->SetData_Cycle(12);
    page->findChild<QPushButton*>("AdvGlowButton2")->click();
    ASSERT_TRUE(shown.empty()) << shown.front().text;
    EXPECT_EQ(ValueIn(storedDocument(), "MPCycleLength"), "12");
    // Upload records go to CheckPointPath; the fixture's own program folder starts with none, so
    // exactly one file is expected after this first managed save.
    const std::string checkPoint = context.Settings().CheckPointPath;
    std::vector<std::string> records = filesIn(checkPoint);
    ASSERT_EQ(records.size(), 1u);
    pugi::xml_document record;
    EXPECT_TRUE(record.load_file(records[0].c_str())) << records[0];
    // The record's root holds a Settings element carrying the saved values.
    EXPECT_STREQ(record.document_element().child("Settings").child("MPCycleLength").text().get(), "12");

    // Saved again without a change: the same document, a second record.
    const std::string first = storedDocument();
    save(*page);
    EXPECT_EQ(storedDocument(), first);
    EXPECT_EQ(filesIn(checkPoint).size(), 2u);
}

TEST_F(SettingsPages, UnsavedEditsGoWhenThePageIsShownAgain) {
    auto page = make<TFrmMPSettings>();
    show(*page, DefaultSettingsText());
    page->ChkVisualRem->setChecked(false);
    page->MPMBreakSet1->SetData_Cycle(20);
    // show() reads the file again, so the unsaved edits give way to its values: visual reminder on
    // and a cycle of 5.
    show(*page, DefaultSettingsText());
    EXPECT_TRUE(page->ChkVisualRem->isChecked());
    EXPECT_EQ(page->MPMBreakSet1->Data_Cycle(), 5);
}

// A settings document cut short or not XML at all: the page shows that nothing was
// read rather than values from nowhere, refuses to save over it, and once the
// person sets the file aside shows and saves the defaults.
TEST_F(SettingsPages, ADamagedDocumentIsNeitherShownNorSavedOverUntilSetAside) {
    auto page = make<TFrmMPSettings>();
    for (const testing::DamagedDocument& item : testing::DamagedDocuments()) {
        SCOPED_TRACE(item.what);
        // shown is cleared for each item so the counts below cover only this item's message boxes.
        shown.clear();
        show(*page, item.text);
        const auto* notice = page->findChild<QWidget*>("UnreadableDocumentNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        // The notice covers the whole page, so no control beneath it can be reached.
        EXPECT_EQ(notice->geometry(), page->rect());
        const std::string fault = page->findChild<QLabel*>("lblSettingsFault")->text().toStdString();
        // The fault text must start with the file's path followed by the item's own fault.
        EXPECT_EQ(fault.find(settingsFile() + ": " + item.fault), 0u) << fault;
        EXPECT_FALSE(page->MPMBreakSet1->isEnabled());
        EXPECT_FALSE(page->findChild<QPushButton*>("AdvGlowButton2")->isEnabled());

        save(*page);  // the toolbar's Save
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find("Nothing was saved"), std::string::npos) << shown[0].text;
        EXPECT_NE(shown[0].text.find(fault), std::string::npos) << shown[0].text;
        // The refused save leaves the damaged file exactly as it was.
        EXPECT_EQ(storedDocument(), item.text);

        // Setting aside keeps the damaged text in the data folder under a name starting with
        // 10207-damaged-; earlier items leave their own kept files, so any one of them may match.
        page->findChild<QPushButton*>("btnSetAside")->click();
        EXPECT_FALSE(notice->isVisible());
        EXPECT_TRUE(page->MPMBreakSet1->isEnabled());
        EXPECT_EQ(page->MPMBreakSet1->Data_Cycle(), 5);
        EXPECT_TRUE(page->ChkMPEnabled->isChecked());
        std::vector<std::string> kept;
        for (const std::string& name : filesIn(context.DataPath())) {
            if (fs::path(name).filename().string().starts_with("10207-damaged-")) kept.push_back(name);
        }
        ASSERT_FALSE(kept.empty());
        EXPECT_TRUE(std::ranges::any_of(
            kept, [&](const std::string& name) { return testing::FileText(name) == item.text; }));

        page->MPMBreakSet1->SetData_Cycle(9);
        save(*page);
        // Still one message box: this save succeeds and adds none.
        EXPECT_EQ(shown.size(), 1u) << shown.back().text;
        EXPECT_EQ(ValueIn(storedDocument(), "MPCycleLength"), "9");
        // The exercise cycle holds the default 30, so this save started from the defaults and not
        // from the damaged text.
        EXPECT_EQ(ValueIn(storedDocument(), "EBCycleLength"), "30");
    }
}

TEST_F(SettingsPages, ADocumentWithoutARootIsNotSavedOverAndTheCursorComesBack) {
    auto page = make<TFrmMPSettings>();
    show(*page, "<!-- no root -->");
    save(*page);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("10207.xml"), std::string::npos) << shown[0].text;
    // The page's text keeps what was read, with a CRLF line end added, while the file itself stays
    // without one.
    EXPECT_EQ(page->SettingsXML(), "<!-- no root -->\r\n");
    EXPECT_EQ(storedDocument(), "<!-- no root -->");
    // No override cursor remains, so any cursor set for the save is also removed on this failure
    // path.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SettingsPages, AFailedStoreNamesTheFileAndLeavesItAsItWas) {
    auto page = make<TFrmMPSettings>();
    show(*page, DefaultSettingsText());
    page->MPMBreakSet1->SetData_Cycle(9);
    // The save runs inside WithoutRoomForFiles and must fail: one message box naming the file, the
    // file unchanged, the page keeping its merged text.
    testing::WithoutRoomForFiles([&] { save(*page); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(settingsFile()), std::string::npos) << shown[0].text;
    EXPECT_EQ(storedDocument(), DefaultSettingsText());
    EXPECT_EQ(ValueIn(page->SettingsXML(), "MPCycleLength"), "9");  // the merged text stays
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(InstalledConsoleParts, HoldTheSettingsPagesAndTheWizard) {
    const ConsoleParts parts = InstalledConsoleParts();
    for (const char* name : {"TfrmWelcome", "TFrmExceriseBreaks", "TFrmMPSettings", "TFrmAdvancedBRSettings"})
        EXPECT_NE(parts.pages.find(name), nullptr) << name;
    // rozeZor is only checked to be set.
    EXPECT_TRUE(static_cast<bool>(parts.rozeZor));
}

}  // namespace
}  // namespace tw
