/*
 * Tests LoadPrefRecord and its checks against documents built from the settings table's defaults.
 * document() writes the XML, and load() parses it and returns the record with the debug messages
 * LoadPrefRecord logged. failure() builds the message list a failed validation should log. The
 * cases probe the range bounds, number truncation, the reset to defaults and which key decides the
 * spoken descriptions.
 */
#include "popups/core/pref_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "lib/addin_settings.h"
#include "lib/break_settings_table.h"
#include "popups/core/tests/trace_capture.h"

namespace tw {
namespace {

using ::testing::ElementsAreArray;

// The default document's settings, each case changing some and leaving out the
// Missing ones.
std::string document(const std::map<std::string, std::string>& changes,
                     const std::set<std::string>& missing = {}) {
    // Group elements are left out. The map emits elements in name order, not in the table's order.
    std::map<std::string, std::string> values;
    for (const ElementSpec& spec : kBreakSettingsElements) {
        if (spec.kind != ElementKind::Group) values.emplace(spec.name, spec.defaultValue);
    }
    // A change overrides a default, or adds the element when it has none.
    for (const auto& [name, value] : changes)
        values[name] = value;
    for (const std::string& name : missing)
        values.erase(name);
    std::string xml = "<Root>";
    for (const auto& [name, value] : values)
        xml += "<" + name + ">" + value + "</" + name + ">";
    return xml + "</Root>";
}

constexpr const char* kDefaultsSet = "The default preferences have just been set";

struct Loaded {
    PrefRecord pref;
    std::vector<std::string> messages;
};

Loaded load(const std::string& xml) {
    TClientAddInSettings settings;
    // Parsing happens before the capture starts, so only the messages of LoadPrefRecord are kept.
    EXPECT_TRUE(settings.LoadFromXml(xml));
    testing::TraceCapture trace;
    Loaded loaded;
    LoadPrefRecord(loaded.pref, settings);
    loaded.messages = trace.messages();
    return loaded;
}

// Follows the order ValidatePrefRecord logs in: each failed check, the micro-pause values, the
// exercise-break values, then the defaults message.
std::vector<std::string> failure(std::vector<std::string> errors, const std::string& mp,
                                 const std::string& eb) {
    errors.push_back(mp);
    errors.push_back(eb);
    errors.push_back(kDefaultsSet);
    return errors;
}

// With MPCycleLength 20, a warning of 1195 and a rest of 1194 pass, while a warning of 1196 fails.
// The exercise break passes at 55, 54 and 53 and fails at a cycle of 56. A stored -1 reads as
// 65535 and fails, 65541 keeps 5 and passes, and "5min" reads as 0, which also fails the rest that
// it bounds.
TEST(PrefRecord, RangeChecks) {
    const struct Case {
        const char* what;
        std::map<std::string, std::string> changes;
        std::vector<std::string> messages;  // empty: every check passed
    } cases[] = {
        {"the default document", {}, {}},
        {"micro-pause bounds at their highest",
         {{"MPCycleLength", "20"}, {"MPWarningPeriod", "1195"}, {"MPRestDuration", "1194"}},
         {}},
        {"warning one second too long",
         {{"MPCycleLength", "20"}, {"MPWarningPeriod", "1196"}, {"MPRestDuration", "1194"}},
         failure({"ERROR: Pref.MPWarningTime out of range"},
                 "MPCycleLength=20, MPBreakLength=1194, MPWarningTime=1196",
                 "EBCycleLength=30, EBBreakLength=2, EBWarningTime=5")},
        {"rest of 4 seconds",
         {{"MPRestDuration", "4"}},
         failure({"ERROR: Pref.MPBreakLength out of range"},
                 "MPCycleLength=5, MPBreakLength=4, MPWarningTime=15",
                 "EBCycleLength=30, EBBreakLength=2, EBWarningTime=5")},
        {"exercise-break bounds at their highest",
         {{"EBCycleLength", "55"}, {"EBWarningPeriod", "54"}, {"EBRestDuration", "53"}},
         {}},
        {"exercise-break cycle of 56",
         {{"EBCycleLength", "56"}},
         failure({"ERROR: Pref.EBCycleLength out of range"},
                 "MPCycleLength=5, MPBreakLength=10, MPWarningTime=15",
                 "EBCycleLength=56, EBBreakLength=2, EBWarningTime=5")},
        {"two checks failing",
         {{"MPCycleLength", "21"}, {"EBRestDuration", "5"}},
         failure({"ERROR: Pref.MPCycleLength out of range", "ERROR: Pref.EBBreakLength out of range"},
                 "MPCycleLength=21, MPBreakLength=10, MPWarningTime=15",
                 "EBCycleLength=30, EBBreakLength=5, EBWarningTime=5")},
        {"-1 read into 16 bits",
         {{"MPCycleLength", "-1"}},
         failure({"ERROR: Pref.MPCycleLength out of range"},
                 "MPCycleLength=65535, MPBreakLength=10, MPWarningTime=15",
                 "EBCycleLength=30, EBBreakLength=2, EBWarningTime=5")},
        {"only the low 16 bits count", {{"MPCycleLength", "65541"}}, {}},
        {"a warning of 0 rejects every rest",
         {{"MPWarningPeriod", "0"}},
         failure({"ERROR: Pref.MPBreakLength out of range", "ERROR: Pref.MPWarningTime out of range"},
                 "MPCycleLength=5, MPBreakLength=10, MPWarningTime=0",
                 "EBCycleLength=30, EBBreakLength=2, EBWarningTime=5")},
        {"a number with letters reads as 0",
         {{"EBWarningPeriod", "5min"}},
         failure({"ERROR: Pref.EBBreakLength out of range", "ERROR: Pref.EBWarningTime out of range"},
                 "MPCycleLength=5, MPBreakLength=10, MPWarningTime=15",
                 "EBCycleLength=30, EBBreakLength=2, EBWarningTime=0")},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const Loaded loaded = load(document(item.changes));
        EXPECT_THAT(loaded.messages, ElementsAreArray(item.messages));
        // A failed load must equal its own record after SetDefaultPrefs. Its MPCycleLength must be
        // the record's default 4, not the document's 5.
        if (!item.messages.empty()) {
            PrefRecord defaults = loaded.pref;
            SetDefaultPrefs(defaults);
            EXPECT_EQ(loaded.pref, defaults);  // every timing, switch and exercise field, at once
            EXPECT_EQ(loaded.pref.MPCycleLength, 4);
        }
    }
}

// The check takes its ranges from the settings table, which the console's pages
// keep within: each timing just inside its range passes, just outside fails its own
// check and resets the whole record.
TEST(PrefRecord, TheChecksAcceptExactlyTheRangesOfTheSettingsTable) {
    namespace e = element;
    const struct Timing {
        std::string_view name;
        const char* message;
        std::string_view enclosing;               // the timing it ends inside, at its default
        std::map<std::string, std::string> room;  // what makes room for its lowest
    } timings[] = {
        {e::MPCycleLength,
         "ERROR: Pref.MPCycleLength out of range",
         {},
         {{"MPWarningPeriod", "10"}, {"MPRestDuration", "5"}}},
        {e::MPRestDuration, "ERROR: Pref.MPBreakLength out of range", e::MPWarningPeriod, {}},
        {e::MPWarningPeriod,
         "ERROR: Pref.MPWarningTime out of range",
         e::MPCycleLength,
         {{"MPRestDuration", "5"}}},
        {e::EBCycleLength,
         "ERROR: Pref.EBCycleLength out of range",
         {},
         {{"EBWarningPeriod", "2"}, {"EBRestDuration", "1"}}},
        {e::EBRestDuration, "ERROR: Pref.EBBreakLength out of range", e::EBWarningPeriod, {}},
        {e::EBWarningPeriod,
         "ERROR: Pref.EBWarningTime out of range",
         e::EBCycleLength,
         {{"EBRestDuration", "1"}}},
    };
    for (const Timing& timing : timings) {
        const TimingRange range = TimingRangeOf(timing.name);
        // Stays 0 for the cycles, which have no enclosing timing.
        int64_t enclosing = 0;
        for (const ElementSpec& spec : kBreakSettingsElements) {
            // The enclosing timing keeps its table default in the document, so the bound is
            // computed from that same value.
            if (spec.name == timing.enclosing) enclosing = std::stoll(std::string(spec.defaultValue));
        }
        const int64_t lowest = range.lowest;
        const int64_t highest = HighestAccepted(range, enclosing);
        const std::string name(timing.name);
        // Four probes per timing: both ends pass, and one below the lowest and one above the
        // highest fail.
        for (const auto& [value, passes] : {std::pair{lowest, true}, std::pair{highest, true},
                                            std::pair{lowest - 1, false}, std::pair{highest + 1, false}}) {
            SCOPED_TRACE(name + " " + std::to_string(value));
            // The room changes keep the other timings within range when this one is at its lowest,
            // so only its own check decides.
            std::map<std::string, std::string> changes = timing.room;
            changes[name] = std::to_string(value);
            const Loaded loaded = load(document(changes));
            if (passes) {
                // The message is streamed only when the expectation fails, and then messages has a
                // first element.
                EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front();
                continue;
            }
            EXPECT_THAT(loaded.messages, ::testing::Contains(timing.message));
            EXPECT_EQ(loaded.messages.back(), kDefaultsSet);
            // Any failure resets the record, which shows as MPCycleLength becoming 4.
            EXPECT_EQ(loaded.pref.MPCycleLength, 4);
        }
    }
}

// With no elements every timing reads 0 and all six checks fail, giving six errors, two lines of
// values and the defaults message.
TEST(PrefRecord, ADocumentWithoutSettingsTakesTheDefaults) {
    const Loaded loaded = load("<Root/>");
    EXPECT_EQ(loaded.messages.size(), 6u + 3u);  // every check fails
    PrefRecord expected;
    SetDefaultPrefs(expected);
    EXPECT_EQ(loaded.pref, expected);
    // The reset does not touch these fields, so they keep what an empty document gives: "" and 0.
    EXPECT_EQ(loaded.pref.MPReminderStyle, "");
    EXPECT_EQ(loaded.pref.MPQuotesFile, "");
    EXPECT_EQ(loaded.pref.MPReminderSound, 0);
    EXPECT_EQ(loaded.pref.EBReminderSound, 0);
    EXPECT_EQ(loaded.pref.StartHand, 'L');
    EXPECT_EQ(loaded.pref.MMPictureType, 'P');
}

TEST(PrefRecord, FailedChecksKeepStylesSoundsAndQuotes) {
    // A rest of 4 forces a failure; the other changes show which fields survive the reset.
    const Loaded loaded = load(document({{"MPRestDuration", "4"},
                                         {"MPReminderSound", "4294967298"},
                                         {"MPReminderStyle", "KeyboardKid"},
                                         {"EBReminderStyle", "pig"},
                                         {"MPQuotesFile", "Mine"},
                                         {"UseEBSound", "-1"},
                                         {"Squeeze", "0"}}));
    EXPECT_EQ(loaded.pref.MPReminderStyle, "KeyboardKid");
    EXPECT_EQ(loaded.pref.MPReminderSound, 2);  // the low 32 bits
    EXPECT_EQ(loaded.pref.MPQuotesFile, "Mine");
    EXPECT_EQ(loaded.pref.EBReminderStyle, "pig");
    // The document's default, left as read by the reset.
    EXPECT_EQ(loaded.pref.EBReminderSound, 3);
    EXPECT_FALSE(loaded.pref.UseEBSound);  // switches take their defaults
    EXPECT_TRUE(loaded.pref.Squeeze);
}

TEST(PrefRecord, ValidValuesAreReadAsWritten) {
    // All checks pass here, so every value read stays. "yes" reads as true, "Right" gives 'R' and
    // the missing Turns gives false. EBEnforcedBreak sets nothing because the record reads
    // EBEnforceStretchPad.
    const Loaded loaded = load(document({{"UseMPSound", "false"},
                                         {"UseEBVisual", "true"},
                                         {"Squeeze", "0"},
                                         {"EBEnforcedBreak", "-1"},
                                         {"EBAudibleEx", "yes"},
                                         {"StartHand", "Right"}},
                                        {"Turns"}));
    ASSERT_TRUE(loaded.messages.empty());
    EXPECT_FALSE(loaded.pref.UseMPSound);
    EXPECT_TRUE(loaded.pref.UseEBVisual);
    EXPECT_FALSE(loaded.pref.Squeeze);
    EXPECT_TRUE(loaded.pref.Wrist);
    EXPECT_FALSE(loaded.pref.Turns);                // missing: false, the checks passed
    EXPECT_FALSE(loaded.pref.EBEnforceStretchPad);  // only EBEnforcedBreak is in the document
    EXPECT_TRUE(loaded.pref.EBAudibleEx);
    EXPECT_EQ(loaded.pref.StartHand, 'R');
    EXPECT_EQ(loaded.pref.MMPictureType, 'P');
    EXPECT_EQ(loaded.pref.MPQuotesFile, "Wisdom");

    // An empty picture type gives '\0' when the checks pass. A cycle of 0 fails them, and the
    // reset restores 'P'.
    EXPECT_EQ(load(document({{"MMPictureType", ""}})).pref.MMPictureType, '\0');
    EXPECT_EQ(load(document({{"MMPictureType", ""}, {"MPCycleLength", "0"}})).pref.MMPictureType, 'P');
}

// The coach speaks as the console's exercise page shows: DescExAudibly, the
// switch the page edits, wins over the record's own key EBAudibleEx, which the
// default document and the set-up wizard leave off.
TEST(PrefRecord, SpokenDescriptionsFollowTheSwitchTheExercisePageShows) {
    // For documents without the record's own key, so DescExAudibly alone is present.
    const std::set<std::string> withoutOwnKey = {"EBAudibleEx"};
    const struct Case {
        const char* name;
        std::map<std::string, std::string> changes;
        std::set<std::string> missing;
        bool expected;
    } cases[] = {
        {"the default document", {}, {}, true},
        {"after the wizard", {{"EBAudibleEx", "false"}, {"DescExAudibly", "true"}}, {}, true},
        {"switched off on the page", {{"EBAudibleEx", "0"}, {"DescExAudibly", "0"}}, {}, false},
        {"the page's switch wins on", {{"EBAudibleEx", "0"}, {"DescExAudibly", "-1"}}, {}, true},
        {"the page's switch wins off", {{"EBAudibleEx", "-1"}, {"DescExAudibly", "0"}}, {}, false},
        {"the page's switch empty", {{"EBAudibleEx", "-1"}, {"DescExAudibly", ""}}, {}, false},
        {"only the record's key on", {{"EBAudibleEx", "-1"}}, {"DescExAudibly"}, true},
        {"only the record's key off", {{"EBAudibleEx", "0"}}, {"DescExAudibly"}, false},
        {"only the page's switch", {{"DescExAudibly", "-1"}}, withoutOwnKey, true},
        {"neither", {}, {"EBAudibleEx", "DescExAudibly"}, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(load(document(item.changes, item.missing)).pref.EBAudibleEx, item.expected);
    }
    // The permission of the same name, which comes first in the default document,
    // is not the switch.
    std::string switchedOff = BreakSettingsDefaultText();
    // The text just after the permissions block, where the top-level DescExAudibly starts;
    // replacing it changes that element alone.
    const std::string topLevelOn =
        "</EBPermissions><BRSettingsDisplay>1</BRSettingsDisplay><DescExAudibly>-1<";
    ASSERT_NE(switchedOff.find(topLevelOn), std::string::npos);
    switchedOff.replace(switchedOff.find(topLevelOn), topLevelOn.size(),
                        "</EBPermissions><BRSettingsDisplay>1</BRSettingsDisplay><DescExAudibly>0<");
    // The unchanged default document turns spoken descriptions on; the one with only the top-level
    // switch off does not.
    EXPECT_TRUE(load(BreakSettingsDefaultText()).pref.EBAudibleEx);
    EXPECT_FALSE(load(switchedOff).pref.EBAudibleEx);
}

}  // namespace
}  // namespace tw
