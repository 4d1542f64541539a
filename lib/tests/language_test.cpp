/*
 * Checks TVettLanguage, which loads a language file by numeric id from its folder, plus 1033.lng
 * as an English fallback. Lookups are answered from the chosen file, then from English, then from
 * the caller's default. The fixture gives each test a fresh folder and a German user locale, so a
 * lookup made before any LoadLanguage picks id 1031. Also covered are FormatText's %n filling, the
 * mapping from locale names to ids, the order in which the locale variables are read, and that the
 * shipped English file holds every key the suite asks for.
 */
#include "lib/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "lib/locale_id.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Caller default that no file text equals, so a lookup that falls through every file is visible.
constexpr char kDefault[] = "<default>";

// A language folder of its own, and the user's locale set to German.
class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = GetTempFolder() + "language/";
        // Removing the folder keeps files written by an earlier test from being loaded.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // LC_ALL and LC_MESSAGES would take precedence over LANG, so both are cleared to let LANG
        // choose German.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "de_DE.UTF-8", 1);
        language_.SetLanguageFolder(folder_);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ + name) << text;
    }
    // 1033 is the id the code falls back to, so this file serves as the fallback for every other
    // language.
    void writeEnglish() const {
        write("1033.lng",
              "[Language]\nName=English\n"
              "[CommonMessages]\nBreak_Reminder=Break Reminder\nHealth=Health and Safety\nStress=Stress\n"
              "[FrmOrvConsole]\nFrmOrvConsole.Caption=Console\n");
    }

    std::string folder_;
    TVettLanguage language_;
};

TEST_F(LanguageTest, TakesMissingTextsFromEnglishThenFromTheDefault) {
    writeEnglish();
    // Stress is present but empty, and must still fall through to the English text.
    write("1031.lng", "[Language]\nName=Deutsch\n[CommonMessages]\nHealth=Gesundheit\nStress=\n");
    language_.LoadLanguage("1031");
    EXPECT_EQ(language_.LanguageId(), 1031);
    EXPECT_EQ(language_.LanguageName(), "Deutsch");
    // True here because a separate language file and the English file were both loaded.
    EXPECT_TRUE(language_.HasFallbackFile());
    EXPECT_EQ(language_.GetMessage("Health", kDefault), "Gesundheit");
    EXPECT_EQ(language_.GetMessage("Break_Reminder", kDefault), "Break Reminder");
    EXPECT_EQ(language_.GetMessage("Stress", kDefault), "Stress") << "an empty value counts as missing";
    EXPECT_EQ(language_.GetMessage("Customiser_Root", kDefault), kDefault);
    EXPECT_EQ(language_.GetText("FrmOrvConsole.Caption", kDefault, "FrmOrvConsole"), "Console");
    // An empty section name reads from CommonMessages, the section GetMessage uses.
    EXPECT_EQ(language_.GetText("Health", kDefault, ""), "Gesundheit") << "no section means CommonMessages";
}

TEST_F(LanguageTest, ALanguageWithoutAFileReadsEnglishAndKeepsItsId) {
    writeEnglish();
    // With no 1031.lng the English file becomes the main file. The requested id is kept, and there
    // is no separate fallback.
    language_.LoadLanguage("1031");
    EXPECT_EQ(language_.LanguageId(), 1031);
    EXPECT_EQ(language_.LanguageName(), "English");
    EXPECT_FALSE(language_.HasFallbackFile());
    EXPECT_EQ(language_.GetMessage("Health", kDefault), "Health and Safety");
}

TEST_F(LanguageTest, AnEmptyValueInEnglishGivesTheDefault) {
    write("1033.lng", "[CommonMessages]\nHealth=\n");
    // Loading English itself leaves no fallback file, so an empty value goes straight to the
    // default.
    language_.LoadLanguage("1033");
    EXPECT_FALSE(language_.HasFallbackFile());
    EXPECT_EQ(language_.GetMessage("Health", kDefault), kDefault);
}

TEST_F(LanguageTest, WithoutAnyFileEveryLookupGivesItsDefault) {
    language_.LoadLanguage("1036");
    EXPECT_EQ(language_.LanguageId(), 1036);
    // With no file at all, the name is empty.
    EXPECT_EQ(language_.LanguageName(), "");
    EXPECT_EQ(language_.GetMessage("Health", kDefault), kDefault);
}

TEST_F(LanguageTest, AnIdThatIsNoNumberCountsAsEnglish) {
    writeEnglish();
    write("deutsch.lng", "[Language]\nName=Deutsch\n");
    language_.LoadLanguage("deutsch");
    // A non-numeric id still selects its own file by name, but the id reported is 1033.
    EXPECT_EQ(language_.LanguageId(), 1033);
    EXPECT_EQ(language_.LanguageName(), "Deutsch");
}

TEST_F(LanguageTest, AnIdNeverLeadsOutOfTheLanguageFolder) {
    writeEnglish();
    fs::create_directories(GetTempFolder() + "elsewhere");
    std::ofstream(GetTempFolder() + "elsewhere/1031.lng") << "[Language]\nName=Elsewhere\n";
    // The relative path does not lead out of the folder. The load ends on English, as if the file
    // were missing.
    language_.LoadLanguage("../elsewhere/1031");
    EXPECT_EQ(language_.LanguageName(), "English");
}

TEST_F(LanguageTest, TheUsersLocaleChoosesTheLanguage) {
    writeEnglish();
    write("1031.lng", "[Language]\nName=Deutsch\n");
    // No LoadLanguage has run yet, so this lookup loads the language named by LANG. Health is
    // absent from 1031.lng, so it comes from English.
    EXPECT_EQ(language_.GetMessage("Health", kDefault), "Health and Safety") << "the first lookup loads";
    EXPECT_EQ(language_.LanguageId(), 1031);
    EXPECT_EQ(language_.LanguageName(), "Deutsch");

    language_.LoadLanguage("1033");
    // A later load replaces both the main file and the fallback file.
    EXPECT_FALSE(language_.HasFallbackFile()) << "a later load replaces both files";
    EXPECT_EQ(language_.LanguageName(), "English");
}

TEST(LanguageFolder, DefaultsToTheProgramFoldersLanguageFolder) {
    TVettLanguage language;
    language.LoadLanguage("1033");
    // Without SetLanguageFolder, the folder is the language/ subfolder of the program folder.
    EXPECT_EQ(language.LanguageFolder(), GetAppPath() + "language/");

    language.SetLanguageFolder("/somewhere/texts");
    // A missing trailing slash is added.
    EXPECT_EQ(language.LanguageFolder(), "/somewhere/texts/");
}

// Placeholders are %1 to %9, one digit each, so %10 is the first argument followed by 0. %% gives
// one %, and a placeholder without an argument stays. Inserted text is not searched again, so an
// argument of %2 stays %2.
TEST(FormatText, ReplacesOnlyPlaceholdersWithArguments) {
    const struct {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"%1 of %2", {"a", "b"}, "a of b"},
        {"%1 of %2", {"a"}, "a of %2"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"100%", {}, "100%"},
        {"100%%", {}, "100%"},
        {"%%1", {"x"}, "%1"},
        {"%0 %a % %", {"x"}, "%0 %a % %"},
        {"%1%1", {"ab"}, "abab"},
        {"Save %1", {""}, "Save "},
        {"%1", {"%2", "not this"}, "%2"},
        {"%9.", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine."},
        {"%10", {"one"}, "one0"},
        {"", {"x"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TVettLanguage::FormatText(c.pattern, c.args), c.expected) << c.pattern;
    }
}

TEST_F(LanguageTest, FormattedLookupsFillTheText) {
    write("1033.lng", "[Stats]\nCount=%1 of %2 breaks\n");
    language_.LoadLanguage("1033");
    EXPECT_EQ(language_.GetFormattedText("Stats", "Count", kDefault, {"3", "5"}), "3 of 5 breaks");
    EXPECT_EQ(language_.GetTextArg("Stats", "Count", kDefault, "3"), "3 of %2 breaks");
    // GetTextArg fills %1 only. When the key is missing, the caller's default is formatted
    // instead, which also turns %% into %.
    EXPECT_EQ(language_.GetTextArg("Stats", "Missing", "Save %1 100%%", ""), "Save  100%");
}

// Case and any encoding or @ suffix are ignored. A bare language takes its main country's id, and
// an unknown country takes the language's own id. C, POSIX, empty and unknown names give 1033.
TEST(LocaleId, MapsLocaleNames) {
    const struct {
        const char* locale;
        int id;
    } cases[] = {
        {"en_US.UTF-8", 1033}, {"en_GB", 2057}, {"en_gb.utf8", 2057}, {"de_DE@euro", 1031},
        {"de_AT.UTF-8", 3079}, {"de", 1031},    {"fr_FR", 1036},      {"fr_CA", 3084},
        {"nl_NL", 1043},       {"nl_BE", 2067}, {"pt_XX", 1046},      {"zh_TW.Big5", 1028},
        {"C", 1033},           {"POSIX", 1033}, {"C.UTF-8", 1033},    {"", 1033},
        {"xx_YY", 1033},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIdOfLocale(c.locale), c.id) << c.locale;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty variable is skipped, and with none
// set the result is 1033.
TEST(LocaleId, ReadsTheUsersLocaleInOrder) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_EQ(GetDefaultUILanguage(), 1033);
    setenv("LANG", "nl_NL.UTF-8", 1);
    EXPECT_EQ(GetDefaultUILanguage(), 1043);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(GetDefaultUILanguage(), 1036);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(GetDefaultUILanguage(), 1036) << "an empty variable is not set";
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(GetDefaultUILanguage(), 2057);
}

// Every key the suite asks for has an English text in the shipped file.
TEST(ShippedEnglish, HoldsEveryKeyTheSuiteUses) {
    TVettLanguage language;
    // The build supplies the staged folder, so this reads the file that ships rather than a test
    // copy.
    language.SetLanguageFolder(TIDEWELL_STAGE_DIR "/language");
    language.LoadLanguage("1033");
    EXPECT_EQ(language.LanguageName(), "English");
    for (const char* key : {"TfrmWelcomeHead",
                            "TfrmWelcomeSub",
                            "Break_Reminder",
                            "Break_CycleMon",
                            "Excersise_Breaks",
                            "MicroPause_Settings",
                            "AdvancedBR_Settings",
                            "Customiser",
                            "Environment_Settings",
                            "Customiser_Anal",
                            "Health",
                            "Stress",
                            "Customiser_Root",
                            "Customiser_Environment",
                            "Customiser_Chair",
                            "Customiser_Monitor",
                            "Customiser_Desk",
                            "Customiser_Mouse",
                            "Customiser_FootRest",
                            "Customiser_CopyHolder",
                            "Customiser_WristPad",
                            "Customiser_ArmSupport"}) {
        // Any key missing from the shipped file would return kDefault and be named in the failure.
        EXPECT_NE(language.GetMessage(key, kDefault), kDefault) << key;
    }
    EXPECT_EQ(language.GetMessage("Customiser_FootRest", kDefault), "Foot Rest");
}

}  // namespace
}  // namespace tw
