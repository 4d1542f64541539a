/*
 * Tests the steps that run before the reminder form is shown. Command-line arguments become a
 * caller window and a kind. The caller's window decides whether the caller closes the reminder.
 * Settings and texts become a ReminderSetup. The same setup is also read from files on disk. The
 * remaining steps are the sound plan, the actor file lookup and the assistant's attention
 * animations. ReminderPreparation feeds in-memory XML and a quote source that counts its calls.
 * ReminderReading writes real settings, language, quotes and actor files under the temp folder,
 * and reads them through ReadReminderSetup, which also advances QuoteIndex in the user's settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/addin_settings.h"
#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/language.h"
#include "platform/message_bus.h"
#include "popups/core/pref_record.h"
#include "popups/pausebell/core/assistant_choice.h"
#include "popups/pausebell/core/reminder_arguments.h"
#include "popups/pausebell/core/reminder_reader.h"
#include "popups/pausebell/core/reminder_setup.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The caller falls back to HWND_BROADCAST when its argument is missing, empty, has non-digits or
// does not fit a handle; "4294967295" still fits. The kind keeps the low 8 bits of a 32-bit
// number: "257" gives 257 & 0xFF = 1. A kind that is not a 32-bit number ("one", "4294967297")
// gives 0. Arguments past the second are ignored.
TEST(ReminderArguments, WindowAndKind) {
    const struct Case {
        std::vector<std::string> arguments;
        platform::WindowHandle caller;
        uint8_t kind;
    } cases[] = {
        {{}, platform::HWND_BROADCAST, 0},
        {{"5000"}, 5000, 0},
        {{"5000", "1"}, 5000, 1},
        {{"abc", "1"}, platform::HWND_BROADCAST, 1},
        {{"", "0"}, platform::HWND_BROADCAST, 0},
        {{"5000x", "1"}, platform::HWND_BROADCAST, 1},
        {{"99999999999", "1"}, platform::HWND_BROADCAST, 1},  // wider than a handle
        {{"4294967295", "1"}, 4294967295u, 1},
        {{"5000", "2"}, 5000, 2},
        {{"5000", "257"}, 5000, 1},  // the low 8 bits
        {{"5000", "one"}, 5000, 0},
        {{"5000", "4294967297"}, 5000, 0},  // not a 32-bit number
        {{"5000", "1", "extra"}, 5000, 1},
    };
    for (const Case& item : cases) {
        const ReminderArguments parsed = ParseReminderArguments(item.arguments);
        EXPECT_EQ(parsed.caller, item.caller) << ::testing::PrintToString(item.arguments);
        EXPECT_EQ(parsed.kind, item.kind) << ::testing::PrintToString(item.arguments);
    }
}

// The agent closes its reminder once the break is taken; nobody closes another caller's.
TEST(ReminderArguments, OnlyTheAgentClosesTheReminder) {
    // Even an existing console window does not count as the caller that closes the reminder.
    const auto console = platform::WindowEndpoint::create(kConsoleWindowClass, "Tidewell - Personal Edition");
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(CallerClosesTheReminder(console->handle()));
    EXPECT_FALSE(CallerClosesTheReminder(0));  // no agent runs: FindWindow's "none" names no caller
    // Once a window with the agent's class and caption exists, its handle, and only its handle,
    // makes the caller close the reminder.
    const auto agent = platform::WindowEndpoint::create(kAgentWindowClass, kAgentWindowCaption);
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(CallerClosesTheReminder(agent->handle()));
    // Other handles stay false with the agent running, 0 included.
    for (const platform::WindowHandle other : {console->handle(), platform::HWND_BROADCAST, 0u})
        EXPECT_FALSE(CallerClosesTheReminder(other)) << other;
}

class ReminderPreparation : public ::testing::Test {
  protected:
    // Parses the XML into settings and copies them into pref, the two inputs PrepareReminder
    // takes.
    void load(std::string_view xml) {
        ASSERT_TRUE(settings.LoadFromXml(xml));
        LoadPrefRecord(pref, settings);
    }
    std::optional<ReminderSetup> prepare(uint8_t kind) {
        // "/p/" as the program folder keeps the expected sound paths short, e.g.
        // "/p/Sounds/pause.wav".
        return PrepareReminder(kind, pref, settings, "/p/", texts, [this] {
            ++quotesTaken;
            return std::string("A quote.");
        });
    }

    TClientAddInSettings settings;
    PrefRecord pref;
    ReminderTexts texts;
    int quotesTaken = 0;
};

// Sound code 3 picks "/p/Sounds/pause.wav". breakSeconds is 10 because the timings are missing and
// the micro-pause defaults apply. The UseMPSound of 0 is replaced as well: useSound comes out
// true. MPCloseOnCycleEnd 0 gives showClose false.
TEST_F(ReminderPreparation, MicroPause) {
    load(
        "<Root><MPReminderSound>3</MPReminderSound><MPReminderStyle>pig</MPReminderStyle>"
        "<UseMPVisual>-1</UseMPVisual><UseMPSound>0</UseMPSound><MPCloseOnCycleEnd>0</MPCloseOnCycleEnd></"
        "Root>");
    const auto setup = prepare(0);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->kind, ReminderKind::MicroPause);
    EXPECT_EQ(setup->caption, "Micropause Reminder");
    EXPECT_EQ(setup->heading, "It's time for a micropause...");
    EXPECT_EQ(setup->message, "A quote.");
    EXPECT_EQ(quotesTaken, 1);
    EXPECT_EQ(setup->barColour, BarColour::Red);
    EXPECT_EQ(setup->panelStyle, PanelStyle::Office2003Silver);
    EXPECT_EQ(setup->assistantStyle, "pig");
    EXPECT_EQ(setup->soundFile, "/p/Sounds/pause.wav");
    EXPECT_EQ(setup->breakSeconds, 10);
    // The timings were missing, so the defaults replaced the switches as well.
    EXPECT_TRUE(setup->useVisual);
    EXPECT_TRUE(setup->useSound);
    EXPECT_FALSE(setup->showClose);
    EXPECT_FALSE(setup->showExercises);
}

TEST_F(ReminderPreparation, ExerciseBreak) {
    load(
        "<Root><MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
        "<MPWarningPeriod>15</MPWarningPeriod><EBCycleLength>30</EBCycleLength><EBRestDuration>2</"
        "EBRestDuration>"
        "<EBWarningPeriod>5</EBWarningPeriod><EBReminderSound>3</EBReminderSound><UseEBSound>-1</UseEBSound>"
        "<UseEBVisual>0</UseEBVisual><EBReminderStyle>KeyboardKid</EBReminderStyle>"
        "<EBCloseOnCycleEnd>1</EBCloseOnCycleEnd></Root>");
    const auto setup = prepare(1);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->caption, "Exercise Break Reminder");
    EXPECT_EQ(setup->heading, "It's time for an exercise break...");
    // The built-in exercise-break text, with its "\n\r\n\r" paragraph break between the two
    // sentences.
    EXPECT_EQ(
        setup->message,
        "It's time to take a break from the keyboard and mouse. You should try and do something completely "
        "different for a couple of minutes.\n\r\n\rMake a coffee, do some filing - or try some of the "
        "exercises by clicking the Exercises button below.");
    EXPECT_EQ(quotesTaken, 0);  // quotes belong to micro-pauses
    EXPECT_EQ(setup->barColour, BarColour::Green);
    EXPECT_EQ(setup->panelStyle, PanelStyle::Office2003Blue);
    EXPECT_EQ(setup->assistantStyle, "KeyboardKid");
    EXPECT_EQ(setup->soundFile, "/p/Sounds/stretchpad.wav");
    EXPECT_EQ(setup->breakSeconds, 120);  // two minutes
    EXPECT_FALSE(setup->useVisual);
    EXPECT_TRUE(setup->useSound);
    EXPECT_TRUE(setup->showClose);
    EXPECT_TRUE(setup->showExercises);
}

TEST_F(ReminderPreparation, SoundCodesOutsideTheTablePickNoFile) {
    // The tests use only codes 1 to 3 as table entries. Codes 4 and 0 still prepare a reminder,
    // but with an empty sound file.
    load("<Root><MPReminderSound>4</MPReminderSound><EBReminderSound>0</EBReminderSound></Root>");
    EXPECT_EQ(prepare(0)->soundFile, "");
    EXPECT_EQ(prepare(1)->soundFile, "");
}

// Kinds other than 0 and 1 give no setup, and the quote source is never called for them.
TEST_F(ReminderPreparation, OtherKindsPrepareNothing) {
    load("<Root/>");
    for (const uint8_t kind : {2, 3, 255})
        EXPECT_FALSE(prepare(kind)) << int(kind);
    EXPECT_EQ(quotesTaken, 0);
}

// What the program reads before it hands the form its reminder: the user's settings
// document, the language file, the quotes file and QuoteIndex, the actor file.
class ReminderReading : public ::testing::Test {
  protected:
    // The quotes file has two lines. pig.aal has three one-frame animations. broken.aal has only a
    // header and a size. settings.Load gives the DataPath where writeSettings puts the user's
    // settings document.
    void SetUp() override {
        programFolder = GetTempFolder() + "program/Addins/";
        languageFolder = GetTempFolder() + "program/language/";
        for (const char* folder : {"Quotes", "Assistants"})
            std::filesystem::create_directories(programFolder + folder);
        std::filesystem::create_directories(languageFolder);
        std::ofstream(programFolder + "Quotes/Wisdom.txt") << "First.\nSecond.\n";
        std::ofstream(programFolder + "Assistants/pig.aal")
            << "TidewellActor 1\nName Pig\nSize 112 112\nFrames pig\nAnimation Show\nFrame show.png 80\n"
               "Animation Hide\nFrame hide.png 80\nAnimation RestPose\nFrame rest.png 80\n";
        std::ofstream(programFolder + "Assistants/broken.aal") << "TidewellActor 1\nSize 1 1\n";
        settings.Load(false);
    }
    void writeSettings(const std::string& elements) const {
        // Written under DataPath with the file name ReadReminderSetup reads the user's settings
        // from.
        std::ofstream(settings.DataPath + "10207.xml") << "<Root>" << elements << "</Root>";
    }
    std::optional<ReminderSetup> read(uint8_t kind) const {
        return ReadReminderSetup(kind, programFolder, languageFolder);
    }
    // "none" is the default when QuoteIndex is absent, so it shows that no quote was ever taken.
    std::string quoteIndex() const { return VarToStr(settings.ReadValue("QuoteIndex", std::string("none"))); }

    // MPRestDuration 30 is in seconds and EBRestDuration 3 in minutes, so the bar runs to 30 and
    // 180.
    static constexpr const char* kTimings =
        "<MPCycleLength>5</MPCycleLength><MPRestDuration>30</MPRestDuration><MPWarningPeriod>45</"
        "MPWarningPeriod><EBCycleLength>30</EBCycleLength><EBRestDuration>3</EBRestDuration>"
        "<EBWarningPeriod>5</EBWarningPeriod>";

    std::string programFolder;
    std::string languageFolder;
    TQRClientSettings settings;
};

// The language file sets the heading only, so the caption falls back to the built-in text. The
// first read takes quote 0, "First.", and stores QuoteIndex 0. Frame files resolve under
// Assistants/<Frames value>/, so "Frames pig" with "show.png" gives Assistants/pig/show.png.
TEST_F(ReminderReading, AMicroPauseReadsTheUsersSettingsTextsQuoteAndActor) {
    writeSettings(std::string(kTimings) +
                  "<MPQuotesFile>Wisdom</MPQuotesFile><MPReminderStyle>pig</MPReminderStyle>"
                  "<MPReminderSound>3</MPReminderSound><MPCloseOnCycleEnd>1</MPCloseOnCycleEnd>");
    std::ofstream(languageFolder + "1033.lng") << "[Pausebell]\nMicroPauseHeading=Pause!\n";
    const auto setup = read(0);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->heading, "Pause!");
    EXPECT_EQ(setup->caption, "Micropause Reminder");
    EXPECT_EQ(setup->message, "First.");
    EXPECT_EQ(quoteIndex(), "0");
    EXPECT_EQ(setup->breakSeconds, 30);
    EXPECT_EQ(setup->soundFile, programFolder + "Sounds/pause.wav");
    EXPECT_TRUE(setup->showClose);
    ASSERT_TRUE(setup->assistant);
    EXPECT_EQ(setup->assistant->name, "Pig");
    EXPECT_EQ(setup->assistant->find("Show")->frames[0].file, programFolder + "Assistants/pig/show.png");
    // The next reminder shows the next quote.
    EXPECT_EQ(read(0)->message, "Second.");
    EXPECT_EQ(quoteIndex(), "1");
}

// An exercise break reads no quote even with a quotes file set, so QuoteIndex is never written.
TEST_F(ReminderReading, AnExerciseBreakTakesNoQuoteAndOtherKindsNothing) {
    writeSettings(std::string(kTimings) + "<MPQuotesFile>Wisdom</MPQuotesFile>");
    const auto setup = read(1);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->heading, "It's time for an exercise break...");
    EXPECT_EQ(setup->breakSeconds, 180);
    for (const uint8_t kind : {2, 255})
        EXPECT_FALSE(read(kind)) << int(kind);
    EXPECT_EQ(quoteIndex(), "none");
}

// Without a settings document the defaults apply: 10 seconds and 2 minutes (120). MPRestDuration 4
// is out of range, which brings the defaults for every timing. The exercise break then runs 120,
// not the document's 3 minutes.
TEST_F(ReminderReading, TheBarRunsOverTheBreaksLengthInSeconds) {
    const struct Case {
        std::optional<std::string> elements;  // nothing: no settings document
        uint8_t kind;
        int seconds;
    } cases[] = {
        {kTimings, 0, 30},
        {kTimings, 1, 180},  // an exercise break's rest is set in minutes
        {std::nullopt, 0, 10},
        {std::nullopt, 1, 120},
        // A value out of range brings the defaults for every timing.
        {"<MPCycleLength>5</MPCycleLength><MPRestDuration>4</MPRestDuration><MPWarningPeriod>45</"
         "MPWarningPeriod><EBCycleLength>30</EBCycleLength><EBRestDuration>3</EBRestDuration>"
         "<EBWarningPeriod>5</EBWarningPeriod>",
         1, 120},
    };
    for (const Case& item : cases) {
        std::filesystem::remove(settings.DataPath + "10207.xml");
        if (item.elements) writeSettings(*item.elements);
        const auto setup = read(item.kind);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->breakSeconds, item.seconds) << item.elements.value_or("no document");
    }
}

// Only "pig" brings an assistant. "broken" names a file that exists but does not read. The other
// styles name no file: reserved words, an empty style, a style with no file, or a relative path.
TEST_F(ReminderReading, OnlyAnActorFileThatReadsBringsTheAssistant) {
    const struct Case {
        const char* style;
        bool assistant;
    } cases[] = {{"pig", true}, {"NoActor", false}, {"noactor", false},           {"standard", false},
                 {"", false},   {"Nobody", false},  {"../Assistants/pig", false}, {"broken", false}};
    for (const Case& item : cases) {
        writeSettings(std::string(kTimings) + "<EBReminderStyle>" + item.style + "</EBReminderStyle>");
        const auto setup = read(1);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->assistant.has_value(), item.assistant) << item.style;
    }
}

TEST(ReminderTexts, ComeFromTheLanguageFile) {
    const std::string folder = GetTempFolder() + "language/";
    std::filesystem::create_directories(folder);
    // Defines only MicroPauseHeading, so every other text keeps its built-in value.
    std::ofstream(folder + "1033.lng") << "[Pausebell]\nMicroPauseHeading=Pause!\n";
    TVettLanguage language;
    language.SetLanguageFolder(folder);
    language.LoadLanguage("1033");
    const ReminderTexts texts = LoadReminderTexts(language);
    EXPECT_EQ(texts.microPauseHeading, "Pause!");
    EXPECT_EQ(texts.microPauseCaption, "Micropause Reminder");  // missing: the built-in text
}

// A file that exists plays on any device count of 1 or more, with no beeps. With 0 devices nothing
// is played and it beeps 10 times, whatever the file. A missing file, or no file at all, beeps
// once when a device exists.
TEST(ReminderSound, PlanFollowsTheDeviceCount) {
    const std::string file = GetTempFolder() + "pause.wav";
    std::ofstream(file) << "RIFF";
    const struct Case {
        std::string file;
        int devices;
        std::string plays;
        int beeps;
    } cases[] = {
        {file, 1, file, 0},
        {file, 3, file, 0},
        {file, 0, "", 10},                            // no device: nothing is played
        {GetTempFolder() + "missing.wav", 1, "", 1},  // a missing file beeps once
        {"", 2, "", 1},                               // no file for the sound code
        {"", 0, "", 10},
    };
    for (const Case& item : cases) {
        const SoundPlan plan = PlanReminderSound(item.file, item.devices);
        EXPECT_EQ(plan.file, item.plays) << item.file << " " << item.devices;
        EXPECT_EQ(plan.beeps, item.beeps) << item.file << " " << item.devices;
    }
}

TEST(Assistant, StyleNamesAnActorFile) {
    const std::string programFolder = GetTempFolder() + "program/";
    std::filesystem::create_directories(programFolder + "Assistants");
    std::ofstream(programFolder + "Assistants/pig.aal") << "TidewellActor 1\n";
    std::ofstream(programFolder + "Assistants/NoActor.aal") << "TidewellActor 1\n";
    std::ofstream(programFolder + "Assistants/standard.aal") << "TidewellActor 1\n";
    // A pig.aal directly in the program folder, reachable by "../pig", which must still not be
    // chosen.
    std::ofstream(programFolder + "pig.aal") << "TidewellActor 1\n";
    EXPECT_EQ(AssistantFile(programFolder, "pig"), programFolder + "Assistants/pig.aal");
    // Rejected even where a file exists: "standard" and "NoActor" have files, and "Pig" differs
    // from pig.aal only in case.
    for (const char* style : {"", "standard", "Standard", "noactor", "NoActor", "NOACTOR", "KeyboardKid",
                              "Pig", "../pig", "../Assistants/pig"}) {
        EXPECT_EQ(AssistantFile(programFolder, style), std::nullopt) << style;
    }
}

TEST(Assistant, AttentionOnlyWhenRestingAndBored) {
    // Scripted draws of Random(n): each call takes the next number.
    const auto script = [](std::vector<int> draws) {
        // Each call returns the next scripted number and ignores n. at() throws past the end, so
        // an empty script shows that no draw was made.
        return [draws, next = size_t{0}](int) mutable { return draws.at(next++); };
    };
    // With arguments (1, 2), a first draw of 0 starts the attention animations. A second draw of 0
    // adds GetAttentionContinued, while 4 skips it. A first draw of 3 gives nothing. Other
    // argument pairs draw nothing and give nothing.
    EXPECT_THAT(AttentionAnimations(1, 2, script({0, 0})),
                ElementsAre("GetAttention", "GetAttentionContinued", "GetAttentionReturn"));
    EXPECT_THAT(AttentionAnimations(1, 2, script({0, 4})), ElementsAre("GetAttention", "GetAttentionReturn"));
    EXPECT_THAT(AttentionAnimations(1, 2, script({3})), IsEmpty());
    EXPECT_THAT(AttentionAnimations(1, 1, script({})), IsEmpty());  // no draw at other levels
    EXPECT_THAT(AttentionAnimations(1, 3, script({})), IsEmpty());
    EXPECT_THAT(AttentionAnimations(2, 2, script({})), IsEmpty());  // busy with an animation
}

}  // namespace
}  // namespace tw
