/*
 * Tests the widget-free parts of the settings pages: the quote-file list, the exercise-break
 * rules, the wizard's answers and summary, reading and writing user.dat, and the wizard session.
 * Helpers read elements back through an add-in settings view and patch single texts of the default
 * document. The user.dat and session fixtures work in a data folder under the temporary folder.
 * WithoutRoomForFiles makes writes fail, to check that files stay as they were and errors name
 * them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/core/tests/console_fixture.h"
#include "console/settingsdoc/default_document.h"
#include "console/settingspages/core/exercise_break_rules.h"
#include "console/settingspages/core/quotes_list.h"
#include "console/settingspages/core/rozezor_answers.h"
#include "console/settingspages/core/rozezor_session.h"
#include "console/settingspages/core/user_dat.h"
#include "lib/addin_settings.h"
#include "lib/files.h"
#include "lib/ini_file.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so CR LF endings survive for the exact comparisons below.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the document's element Name (first match, anywhere).
std::string elementText(const std::string& xml, const std::string& name) {
    // Gives empty text for a missing element, which the "no permission groups" case relies on.
    TClientAddInSettings view;
    view.LoadFromXml(xml);
    return view.GetValue(name);
}

// The default document with Old replaced by New (which must be there).
std::string defaultWith(const std::string& old, const std::string& replacement) {
    // A pattern no longer present in the default document fails the test, and the text is then
    // returned unchanged.
    std::string text = DefaultSettingsText();
    const size_t at = text.find(old);
    EXPECT_NE(at, std::string::npos) << old;
    if (at != std::string::npos) text.replace(at, old.size(), replacement);
    return text;
}

TEST(QuotesList, ListsWisdomThenEachFileProperCasedDuplicatesIncluded) {
    const std::string program = GetTempFolder() + "program/";
    // With no quotes folder at all, only the default file is listed.
    EXPECT_EQ(QuotesFileItems(program), std::vector<std::string>{"Wisdom"});  // no quotes folder

    // A folder named like a quotes file must not be listed.
    fs::create_directories(program + kQuotesFolder + "old.txt");  // a folder is no file
    std::ofstream(program + kQuotesFolder + "wisdom.txt") << "x\n";
    std::ofstream(program + kQuotesFolder + "my quotes.txt") << "y\n";
    std::ofstream(program + kQuotesFolder + "notes.doc") << "z\n";
    // "my quotes.txt" sorts before "wisdom.txt", which repeats the default item; "notes.doc" is
    // skipped.
    EXPECT_EQ(QuotesFileItems(program), (std::vector<std::string>{"Wisdom", "My Quotes", "Wisdom"}));
}

// Without an MPCycleLength the micro-pause cycle counts as 0, so an exercise cycle of 3 warns and
// 4 does not.
TEST(ExerciseBreakRules, WarnsWhenTheCyclesStandThreeMinutesApartOrLess) {
    const struct {
        int exerciseCycle;
        const char* microPauseCycle;  // nullptr: the document has none
        bool warned;
    } cases[] = {
        {8, "9", true},     // a micro-pause cycle longer than the exercise cycle
        {40, "30", false},  //
        {33, "30", true},   // three apart
        {34, "30", false},  // four apart
        {3, nullptr, true}, {4, nullptr, false}, {4, "soon", false},  // not a number reads as 0
    };
    for (const auto& item : cases) {
        TClientAddInSettings view;
        view.LoadFromXml(item.microPauseCycle == nullptr
                             ? std::string("<Root/>")
                             : "<Root><MPCycleLength>" + std::string(item.microPauseCycle) +
                                   "</MPCycleLength></Root>");
        EXPECT_EQ(CyclesTooClose(item.exerciseCycle, view), item.warned)
            << item.exerciseCycle << " against " << (item.microPauseCycle ? item.microPauseCycle : "none");
    }
}

TEST(ExerciseBreakRules, TheSpokenDescriptionSwitchWritesBothSettings) {
    for (const bool on : {true, false}) {
        // Each state must read back the same in both elements.
        const std::string xml = "<Root>" + SpokenDescriptionsFragment(on) + "</Root>";
        TClientAddInSettings view;
        ASSERT_TRUE(view.LoadFromXml(xml));
        EXPECT_EQ(view.GetBool("DescExAudibly"), on);
        EXPECT_EQ(view.GetBool("EBAudibleEx"), on);
    }
}

// The elements RozeZor may write, in a fixed order.
const char* const kWizardElements[] = {"MPCycleLength",   "MPRestDuration", "MPWarningPeriod",
                                       "EBCycleLength",   "EBRestDuration", "EBWarningPeriod",
                                       "EBEnforcedBreak", "UseMPVisual",    "UseMPSound",
                                       "UseEBVisual",     "UseEBSound"};

// Missing elements give empty strings, so comparing whole vectors shows exactly which of the
// eleven settings were written.
std::vector<std::string> wizardElements(const std::string& xml) {
    std::vector<std::string> values;
    for (const char* name : kWizardElements)
        values.push_back(elementText(xml, name));
    return values;
}

// A document that fails to load is flagged here, and its Root markup is returned after the
// answers.
std::string afterAnswers(const std::string& document, int youAre, int prefer) {
    SettingsBindingDocument binding;
    EXPECT_TRUE(binding.Load(document));
    TXMLSettings settings = binding.Settings();
    ApplyRozeZorAnswers(settings, youAre, prefer);
    return binding.RootXml();
}

TEST(RozeZorAnswers, WriteTheTablesAsThePermissionsAllow) {
    // The default document's own texts, expected wherever a permission blocks a write.
    const std::vector<std::string> untouched = wizardElements(DefaultSettingsText());
    using Values = std::vector<std::string>;
    const struct {
        const char* what;
        std::string document;
        int youAre;
        int prefer;
        Values written;
    } cases[] = {
        {"sufferer, both",
         DefaultSettingsText(),
         0,
         2,
         {"3", "10", "30", "20", "2", "5", "true", "true", "true", "true", "true"}},
        {"heavy user, audio",
         DefaultSettingsText(),
         1,
         0,
         {"3", "10", "15", "25", "2", "3", "false", "false", "true", "false", "true"}},
        {"casual user, pop-ups",
         DefaultSettingsText(),
         2,
         1,
         {"5", "10", "15", "30", "1", "3", "false", "true", "false", "true", "false"}},
        {"micro-pause timings locked",
         defaultWith("<MPBreakSet>-1</MPBreakSet>", "<MPBreakSet>0</MPBreakSet>"),
         0,
         2,
         {untouched[0], untouched[1], untouched[2], "20", "2", "5", "true", "true", "true", "true", "true"}},
        {"exercise sound locked",
         defaultWith("<UseEBSound>-1</UseEBSound><EBEnforcedBreak>",
                     "<UseEBSound>no</UseEBSound><EBEnforcedBreak>"),
         1,
         0,
         {"3", "10", "15", "25", "2", "3", "false", "false", "true", "false", untouched[10]}},
        {"no permission groups: nothing may change, nothing is added",
         "<Root><MPCycleLength>7</MPCycleLength></Root>",
         0,
         2,
         {"7", "", "", "", "", "", "", "", "", "", ""}},
        {"answers outside the tables", DefaultSettingsText(), 3, -1, untouched},
    };
    // Each case checks the eleven values and that no empty permission element was added.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const std::string result = afterAnswers(item.document, item.youAre, item.prefer);
        EXPECT_EQ(wizardElements(result), item.written);
        EXPECT_EQ(result.find("Permissions/>"), std::string::npos);
    }
    // Reading a permission adds nothing to the document.
    EXPECT_EQ(afterAnswers("<Root><MPCycleLength>7</MPCycleLength></Root>", 0, 2),
              "<Root><MPCycleLength>7</MPCycleLength></Root>");
}

TEST(RozeZorAnswers, TheSummaryListsTheAnswersAndTheDetailsGiven) {
    using Lines = std::vector<std::string>;
    const struct {
        UserDetails details;
        int youAre;
        int prefer;
        Lines lines;
    } cases[] = {
        {{"Ann", "", "", "", ""}, 2, 2, {"A casual computer user", "Both", "Name: Ann"}},
        {{"Ann", "ann@example.org", "Sales", "123", "Acme"},
         0,
         1,
         {"An OOS / RSI sufferer", "Pop up screen remindes", "Name: Ann", "Email: ann@example.org",
          "Department: Sales", "Phone: 123", "Organisation: Acme"}},
        {{"Bob", "", "", "", "Acme"}, -1, 0, {"Audio reminders", "Name: Bob", "Organisation: Acme"}},
    };
    for (const auto& item : cases)
        EXPECT_EQ(RozeZorSummary(item.details, item.youAre, item.prefer), item.lines);
}

class UserDatTest : public ::testing::Test {
  protected:
    // The data folder is created before each test, and user.dat lies inside it.
    void SetUp() override { fs::create_directories(folder); }
    const std::string folder = GetTempFolder() + "data/";
    const std::string path = folder + "user.dat";
};

TEST_F(UserDatTest, LiesBesideTheSettingsFile) {
    // Only the file name changes; the folder stays.
    EXPECT_EQ(UserDatPath("/home/ann/data/10207.xml"), "/home/ann/data/user.dat");
}

TEST_F(UserDatTest, WritesAllSevenKeysAndKeepsTheRestOfTheFile) {
    // The file has a comment line, an extra key in [Main] and another section, all of which must
    // survive the write.
    std::ofstream(path) << "; kept\r\n[Main]\r\nName=Old\r\nNickname=Annie\r\n[Other]\r\nKey=1\r\n";
    UserRecord record;
    record.details = {"Ann Smith", "", "Sales", "", ""};
    record.youAre = 1;
    record.prefer = 0;
    std::string error;
    ASSERT_TRUE(WriteUserDat(path, record, &error)) << error;

    IniFile file;
    ASSERT_TRUE(file.LoadFromFile(path));
    // The department is stored under the key "Dept"; together with UR and UP under [RozeZor],
    // seven keys are written.
    const std::pair<const char*, const char*> keys[] = {
        {"Name", "Ann Smith"}, {"Email", ""}, {"Dept", "Sales"}, {"Phone", ""}, {"Organisation", ""}};
    for (const auto& [key, value] : keys)
        EXPECT_EQ(file.ReadString("Main", key, "missing"), value) << key;
    EXPECT_EQ(file.ReadString("RozeZor", "UR", ""), "1");
    EXPECT_EQ(file.ReadString("RozeZor", "UP", ""), "0");
    EXPECT_EQ(file.ReadString("Main", "Nickname", ""), "Annie");
    EXPECT_EQ(file.ReadString("Other", "Key", ""), "1");
    EXPECT_TRUE(readFile(path).starts_with("; kept\r\n"));

    UserRecord defaults;
    defaults.details.phone = "unused";
    const UserRecord read = ReadUserDat(path, defaults);
    EXPECT_EQ(read.details.name, "Ann Smith");
    EXPECT_EQ(read.details.phone, "");  // stored empty: the default does not apply
    EXPECT_EQ(read.youAre, 1);
    EXPECT_EQ(read.prefer, 0);
}

TEST_F(UserDatTest, MissingFileKeysOrIndexesGiveTheDefaults) {
    UserRecord defaults;
    defaults.details.name = "login";
    defaults.youAre = 2;
    defaults.prefer = 2;
    const UserRecord none = ReadUserDat(path, defaults);
    EXPECT_EQ(none.details.name, "login");
    EXPECT_EQ(none.youAre, 2);

    // UR=7 is read back as stored, while UP=many is not a number and gives the default 2.
    std::ofstream(path) << "[RozeZor]\nUR=7\nUP=many\n";
    const UserRecord stored = ReadUserDat(path, defaults);
    EXPECT_EQ(stored.details.name, "login");
    EXPECT_EQ(stored.youAre, 7);  // the wizard limits it to its items
    EXPECT_EQ(stored.prefer, 2);
}

TEST_F(UserDatTest, AFileThatCannotBeWrittenIsNamedAndLeftAsItWas) {
    std::ofstream(path) << "[Main]\nName=Old\n";
    UserRecord record;
    record.details.name = "New";
    std::string error;
    // The write must fail, name the file, and leave its bytes as they were.
    testing::WithoutRoomForFiles([&] { EXPECT_FALSE(WriteUserDat(path, record, &error)); });
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(readFile(path), "[Main]\nName=Old\n");
}

TEST_F(UserDatTest, AFileThatCannotBeReadIsNamedAndNotReplaced) {
    // Writing only the wizard's keys over it would lose the rest of the file.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"over the largest ini file",
         [&] {
             std::ofstream(path) << "[Main]\nName=Old\n";
             // Pads the file to one byte past the largest ini file that can be loaded.
             fs::resize_file(path, IniFile::kMaxFileSize + 1);
         }},
        {"a folder", [&] { fs::create_directories(path); }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Clears whatever the previous case left at the path.
        fs::remove_all(path);
        item.make();
        const bool folder = fs::is_directory(path);
        // The size is taken before the write, so it can show that nothing was replaced.
        const std::uintmax_t size = folder ? 0 : fs::file_size(path);
        UserRecord record;
        record.details.name = "New";
        std::string error;
        EXPECT_FALSE(WriteUserDat(path, record, &error));
        EXPECT_NE(error.find("Cannot read " + path), std::string::npos) << error;
        EXPECT_EQ(fs::is_directory(path), folder);
        if (!folder) {
            EXPECT_EQ(fs::file_size(path), size);
        }
    }
}

class RozeZorSessionTest : public UserDatTest {
  protected:
    // Opens with the fixture's folder as data path; the optional comes back empty when the text is
    // refused.
    std::optional<RozeZorSession> open(const std::string& text, const std::string& fileName = {}) {
        std::string error;
        auto session = RozeZorSession::Open(text, fileName, folder, &error);
        EXPECT_TRUE(session.has_value()) << error;
        return session;
    }
    UserRecord answers(int youAre, int prefer) const {
        UserRecord record;
        record.details.name = "Ann";
        record.youAre = youAre;
        record.prefer = prefer;
        return record;
    }
    int notices = 0;
    // Counts notices in place of AnnounceSettingsChanged.
    SettingsChangedNotice notice = [this] { ++notices; };
};

TEST_F(RozeZorSessionTest, WithoutAFileNameTheDataFoldersDocumentIsUsed) {
    auto session = open(DefaultSettingsText());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->SettingsFileName(), folder + "10207.xml");
    EXPECT_EQ(session->UserDatFileName(), folder + "user.dat");

    // A given file name moves user.dat beside it, away from the data folder.
    auto named = open(DefaultSettingsText(), "/elsewhere/10207.xml");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->UserDatFileName(), "/elsewhere/user.dat");
}

TEST_F(RozeZorSessionTest, FinishWritesUserDatTheAnswersAndThenTheFile) {
    auto session = open(DefaultSettingsText());
    ASSERT_TRUE(session);
    std::string error;
    ASSERT_TRUE(session->Finish(answers(0, 2), &error)) << error;
    EXPECT_TRUE(fs::exists(folder + "user.dat"));
    EXPECT_FALSE(fs::exists(folder + "10207.xml"));  // not before Save
    ASSERT_TRUE(session->Save(&error, notice)) << error;
    EXPECT_EQ(notices, 1);

    const std::string saved = readFile(folder + "10207.xml");
    // Answer 0 with prefer 2 gives micro-pause warning 30, exercise cycle 20 and sound on.
    EXPECT_EQ(elementText(saved, "MPWarningPeriod"), "30");
    EXPECT_EQ(elementText(saved, "EBCycleLength"), "20");
    EXPECT_EQ(elementText(saved, "UseMPSound"), "true");
    EXPECT_EQ(elementText(session->Result(), "EBEnforcedBreak"), "true");
    EXPECT_TRUE(session->Result().starts_with("<Root>"));
    // The spoken descriptions stay on, as the exercise page shows them and the
    // coach follows them.
    TClientAddInSettings view;
    ASSERT_TRUE(view.LoadFromXml(saved));
    EXPECT_TRUE(view.GetBool("DescExAudibly"));
}

TEST_F(RozeZorSessionTest, WithoutFinishTheResultIsTheTextGivenAndNothingIsWritten) {
    // The text differs from the default, so Result must return this text and not a reloaded
    // document.
    const std::string given =
        defaultWith("<MPCycleLength>5</MPCycleLength>", "<MPCycleLength>9</MPCycleLength>");
    auto session = open(given);
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->Finished());
    EXPECT_EQ(session->Result(), given);
    EXPECT_FALSE(fs::exists(folder + "user.dat"));
    EXPECT_FALSE(fs::exists(folder + "10207.xml"));
}

TEST_F(RozeZorSessionTest, AnUnansweredQuestionLeavesTheDocumentAlone) {
    auto session = open(DefaultSettingsText());
    ASSERT_TRUE(session);
    std::string error;
    ASSERT_TRUE(session->Finish(answers(-1, 2), &error)) << error;
    // With youAre -1 the prefer answer is not applied either.
    EXPECT_EQ(wizardElements(session->Result()), wizardElements(DefaultSettingsText()));
}

TEST_F(RozeZorSessionTest, TextThatIsNoSettingsDocumentIsRefusedNamingTheFile) {
    std::string error;
    // The first text is a document whose root is not Root; the second does not parse.
    EXPECT_FALSE(RozeZorSession::Open("<Other/>", "/data/10207.xml", folder, &error));
    EXPECT_NE(error.find("/data/10207.xml"), std::string::npos) << error;
    EXPECT_FALSE(RozeZorSession::Open("<Root>", "/data/10207.xml", folder, &error));
}

TEST_F(RozeZorSessionTest, AFileThatCannotBeWrittenStaysAsItWasAndNothingIsAnnounced) {
    // The CR LF ending lets the byte-for-byte check below show that nothing was rewritten.
    std::ofstream(folder + "10207.xml") << "<Root/>\r\n";
    auto session = open(DefaultSettingsText(), folder + "10207.xml");
    ASSERT_TRUE(session);
    std::string error;
    ASSERT_TRUE(session->Finish(answers(0, 2), &error)) << error;
    testing::WithoutRoomForFiles([&] { EXPECT_FALSE(session->Save(&error, notice)); });
    EXPECT_NE(error.find(folder + "10207.xml"), std::string::npos) << error;
    EXPECT_EQ(readFile(folder + "10207.xml"), "<Root/>\r\n");
    EXPECT_EQ(notices, 0);
}

TEST_F(RozeZorSessionTest, AUserDatThatCannotBeWrittenStopsFinish) {
    auto session = open(DefaultSettingsText());
    ASSERT_TRUE(session);
    std::string error;
    testing::WithoutRoomForFiles([&] { EXPECT_FALSE(session->Finish(answers(0, 2), &error)); });
    EXPECT_NE(error.find(folder + "user.dat"), std::string::npos) << error;
    EXPECT_FALSE(session->Finished());
    // The default text is what was given here, so Result equals it while unfinished.
    EXPECT_EQ(session->Result(), DefaultSettingsText());
}

}  // namespace
}  // namespace tw
