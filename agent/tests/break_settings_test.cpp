/*
 * Checks how the agent turns a settings document of XML elements into BreakSettings. `read` wraps
 * elements in a root, parses them and calls ReadBreakSettings, which can fill an optional note.
 * Timings outside their accepted ranges reset only that cycle's timings to its defaults and write
 * a note, while other elements still apply. LoadBreakSettings reads 10207.xml from a data folder
 * and reports a file it cannot parse through its message.
 */
#include "agent/core/break_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/addin_settings.h"
#include "lib/break_settings_table.h"
#include "lib/files.h"

namespace tw {
namespace {

// The parse must succeed, so each failure below comes from ReadBreakSettings, not the XML. A null
// note means no note is wanted.
BreakSettings read(const std::string& elements, std::string* note = nullptr) {
    TClientAddInSettings document;
    EXPECT_TRUE(document.LoadFromXml("<Root>" + elements + "</Root>"));
    return ReadBreakSettings(document, note);
}

// Timings are in seconds here: the micro-pause is 300/15/10 and the exercise break 1800/300/120.
// Mouse motion is the one activity kind that is off by default.
TEST(BreakSettings, AnEmptyDocumentGivesTheDefaults) {
    const BreakSettings settings = read("");
    EXPECT_EQ(settings, BreakSettings{});
    EXPECT_EQ(settings.microPause.timings, (CycleTimings{300, 15, 10}));
    EXPECT_EQ(settings.exerciseBreak.timings, (CycleTimings{1800, 300, 120}));
    EXPECT_TRUE(settings.microPause.enabled && settings.exerciseBreak.enabled);
    EXPECT_FALSE(settings.enforcedBreak);
    EXPECT_FALSE(settings.microPause.closeOnCycleEnd);
    EXPECT_TRUE(settings.exerciseBreak.closeOnCycleEnd);
    EXPECT_EQ(settings.activity, (ActivityKinds{true, true, true, false}));
}

TEST(BreakSettings, TheDefaultDocumentGivesTheSameDefaults) {
    TClientAddInSettings document;
    ASSERT_TRUE(document.LoadFromXml(BreakSettingsDefaultText()));
    std::string note;
    EXPECT_EQ(ReadBreakSettings(document, &note), BreakSettings{});
    EXPECT_TRUE(note.empty()) << note;
}

// Units differ by element. The micro-pause cycle is in minutes (7 gives 420) but its warning and
// rest are in seconds. All exercise break timings are in minutes: 45 gives 2700, 6 gives 360 and 3
// gives 180.
TEST(BreakSettings, TimingsAreReadInTheirUnits) {
    const BreakSettings settings = read(
        "<MPCycleLength>7</MPCycleLength><MPRestDuration>20</MPRestDuration>"
        "<MPWarningPeriod>40</MPWarningPeriod><EBCycleLength>45</EBCycleLength>"
        "<EBRestDuration>3</EBRestDuration><EBWarningPeriod>6</EBWarningPeriod>");
    EXPECT_EQ(settings.microPause.timings, (CycleTimings{420, 40, 20}));
    EXPECT_EQ(settings.exerciseBreak.timings, (CycleTimings{2700, 360, 180}));
}

// "-1", "true" and "TRUE" read as true, and "0", "false" and "False" as false; "1" also reads as
// true. Turning off the exercise break's sound leaves its visual on.
TEST(BreakSettings, BooleansInEitherSpelling) {
    for (const auto& [on, off] :
         {std::pair{"-1", "0"}, std::pair{"true", "false"}, std::pair{"TRUE", "False"}}) {
        const std::string document = std::string("<MPEnabled>") + off + "</MPEnabled><EBEnforcedBreak>" + on +
                                     "</EBEnforcedBreak><ActivityOnMouseMove>" + on +
                                     "</ActivityOnMouseMove><ActivityOnKeyPress>" + off +
                                     "</ActivityOnKeyPress><UseEBSound>" + off +
                                     "</UseEBSound><MPCloseOnCycleEnd>1</MPCloseOnCycleEnd>"
                                     "<EBCloseOnCycleEnd>0</EBCloseOnCycleEnd>";
        const BreakSettings settings = read(document);
        EXPECT_FALSE(settings.microPause.enabled) << on;
        EXPECT_TRUE(settings.enforcedBreak);
        EXPECT_TRUE(settings.activity.mouseMove);
        EXPECT_FALSE(settings.activity.keyPress);
        EXPECT_FALSE(settings.exerciseBreak.sound);
        EXPECT_TRUE(settings.exerciseBreak.visual);
        EXPECT_TRUE(settings.microPause.closeOnCycleEnd);
        EXPECT_FALSE(settings.exerciseBreak.closeOnCycleEnd);
    }
}

// Every case adds a valid EBCycleLength of 40 (2400 s), which must survive, so a rejected
// micro-pause never spills into the exercise break.
TEST(BreakSettings, TimingsOutsideTheAcceptedRangesGiveThatCyclesDefaults) {
    const struct {
        const char* elements;
        bool microPauseKept;
    } cases[] = {
        {"<MPRestDuration>15</MPRestDuration>", false},  // rest not shorter than warning
        {"<MPCycleLength>0</MPCycleLength>", false},     // no cycle
        {"<MPWarningPeriod>300</MPWarningPeriod><MPRestDuration>5</MPRestDuration>",
         false},  // warning = cycle
        {"<MPCycleLength>-1</MPCycleLength>", false},
        {"<MPCycleLength>99999999</MPCycleLength>", false},
        {"<MPCycleLength>abc</MPCycleLength>", true},  // not a number: the element's default
        {"<MPCycleLength>6</MPCycleLength>", true},
        // What the pop-ups reject, the agent does not run by either.
        {"<MPCycleLength>20</MPCycleLength>", true},
        {"<MPCycleLength>21</MPCycleLength>", false},
        {"<MPWarningPeriod>295</MPWarningPeriod>", true},
        {"<MPWarningPeriod>296</MPWarningPeriod>", false},  // less than 5 seconds before the cycle's end
        {"<MPWarningPeriod>9</MPWarningPeriod><MPRestDuration>5</MPRestDuration>", false},
        {"<MPRestDuration>4</MPRestDuration>", false},
    };
    for (const auto& c : cases) {
        std::string note;
        const BreakSettings settings =
            read(std::string(c.elements) + "<EBCycleLength>40</EBCycleLength>", &note);
        // An empty note means the micro-pause timings were kept.
        EXPECT_EQ(note.empty(), c.microPauseKept) << c.elements << note;
        if (!c.microPauseKept) {
            EXPECT_EQ(settings.microPause.timings, (CycleTimings{300, 15, 10})) << c.elements;
        }
        EXPECT_EQ(settings.exerciseBreak.timings.cycle, 2400) << c.elements;
    }
    // An exercise break cycle of 56 is above the range 3 to 55. Its whole timings, including the
    // warning, go back to the defaults.
    std::string note;
    const BreakSettings settings =
        read("<EBCycleLength>56</EBCycleLength><EBWarningPeriod>1</EBWarningPeriod>", &note);
    EXPECT_EQ(settings.exerciseBreak.timings, DefaultCycleSettings(BreakKind::ExerciseBreak).timings);
    EXPECT_EQ(note,
              "The exercise break timings are outside what the reminders accept: EBCycleLength 56 is not "
              "within 3 to 55; the defaults apply.");
}

// A blank style does not stay blank; it reads as "NoActor".
TEST(BreakSettings, TheReminderStyleOfTheCoach) {
    EXPECT_EQ(read("<EBReminderStyle>ShowEx</EBReminderStyle>").exerciseStyle, "ShowEx");
    EXPECT_EQ(read("<EBReminderStyle> </EBReminderStyle>").exerciseStyle, "NoActor");
}

// With no 10207.xml written yet, the defaults come back and the message stays empty.
TEST(BreakSettings, TheDocumentInTheDataFolder) {
    const std::string folder = GetTempFolder() + "data/";
    ForceDirs(folder);
    std::string message;
    EXPECT_EQ(LoadBreakSettings(folder, &message), BreakSettings{});
    EXPECT_TRUE(message.empty());

    // 8 minutes give 480 s, and the trailing CRLF after the root is accepted.
    std::ofstream(folder + "10207.xml") << "<Root><MPCycleLength>8</MPCycleLength></Root>\r\n";
    EXPECT_EQ(LoadBreakSettings(folder)->microPause.timings.cycle, 480);

    // A truncated document gives no settings at all, and the message names the file's full path.
    std::ofstream(folder + "10207.xml") << "<Root><MPCycleLength>8</MPCycle";
    EXPECT_FALSE(LoadBreakSettings(folder, &message).has_value());
    EXPECT_NE(message.find(folder + "10207.xml"), std::string::npos) << message;
}

}  // namespace
}  // namespace tw
