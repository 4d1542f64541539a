/*
 * Tests ConsoleContext. Open writes a default settings document into the data folder on first
 * start and reads standalone or managed mode from the machine hive that ConsoleProgramFolder
 * writes. From these it derives the help base, caption, menu rules, debug switch and helper
 * program paths. LoadSettingsDocument reads the document again and records a fault when it does
 * not parse. SetSettingsDocumentAside keeps a damaged document under a dated name, writes the
 * defaults in its place and announces the change. Each case opens a fresh context after writing
 * its own hive, user values and document.
 */
#include "console/core/console_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/core/tests/console_fixture.h"
#include "console/settingsdoc/default_document.h"
#include "lib/break_monitor_protocol.h"
#include "platform/message_bus.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::FileText;
using ::testing::HasSubstr;

class ConsoleContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so clearing them lets LANG alone
        // choose the language.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "en_US.UTF-8", 1);
    }

    // A failed Open is reported with its error, yet the context is still returned so the test can
    // go on checking.
    std::unique_ptr<ConsoleContext> open(std::vector<std::string> arguments = {}) {
        auto context = std::make_unique<ConsoleContext>(ConsoleStart{program.path(), std::move(arguments)});
        std::string error;
        EXPECT_TRUE(context->Open(&error)) << error;
        return context;
    }
    // DataPath comes from freshly loaded client settings, and a trailing separator is added so
    // "10207.xml" can simply be appended.
    static std::string dataPath() {
        TQRClientSettings settings;
        settings.Load(false);
        return AddTrailingBackslash(settings.DataPath);
    }
    static void writeDocument(const std::string& text) {
        // Binary mode with truncation writes the text byte for byte over any earlier document, so
        // tests control line endings exactly.
        std::ofstream(dataPath() + "10207.xml", std::ios::binary | std::ios::trunc) << text;
    }

    testing::ConsoleProgramFolder program;
};

TEST_F(ConsoleContextTest, AFirstStartWritesTheDefaultDocument) {
    const auto context = open();
    const std::string file = dataPath() + "10207.xml";
    EXPECT_EQ(FileText(file), DefaultSettingsText() + "\r\n");
    // The default text plus one CRLF comes to exactly 1837 bytes.
    EXPECT_EQ(fs::file_size(file), 1837u);
    EXPECT_EQ(context->GetSettingsFileName(), file);
}

TEST_F(ConsoleContextTest, AnExistingDocumentIsLeftAloneEvenWhenEmpty) {
    // An empty document, a minimal one and one that is not XML are all left exactly as written.
    for (const std::string text : {"", "<Root><MPCycleLength>7</MPCycleLength></Root>", "not xml"}) {
        writeDocument(text);
        open();
        EXPECT_EQ(FileText(dataPath() + "10207.xml"), text);
    }
}

TEST_F(ConsoleContextTest, ADocumentThatCannotBeWrittenStopsTheStartNamingTheFile) {
    ConsoleContext context(ConsoleStart{program.path(), {}});
    std::string error;
    bool opened = true;
    // Open runs with RLIMIT_FSIZE at 0, so writing the default document fails. The error must name
    // the file, and no file may be left behind.
    testing::WithoutRoomForFiles([&] { opened = context.Open(&error); });

    EXPECT_FALSE(opened);
    EXPECT_THAT(error, HasSubstr(dataPath() + "10207.xml"));
    EXPECT_FALSE(fs::exists(dataPath() + "10207.xml"));
}

TEST_F(ConsoleContextTest, TheHelpBaseFollowsTheModeAndTheLanguage) {
    const std::string languages = program.path() + "Addins/Language/";
    const struct {
        bool standalone;
        const char* lang;
        bool germanFolder;
        const char* server;  // nullptr: not set
        const char* port;
        std::string expected;
    } cases[] = {
        {true, "en_US.UTF-8", false, nullptr, nullptr, languages + "1033/help/"},
        {true, "de_DE.UTF-8", false, nullptr, nullptr, languages + "1033/help/"},
        {true, "de_DE.UTF-8", true, nullptr, nullptr, languages + "1031/help/"},
        {false, "en_US.UTF-8", false, "admin.example", "9090", "http://admin.example:9090/wren/"},
        {false, "en_US.UTF-8", false, "admin.example", nullptr, "http://admin.example:8888/wren/"},
        {false, "en_US.UTF-8", false, nullptr, nullptr, "http://:8888/wren/"},
    };
    for (const auto& item : cases) {
        program.setStandalone(item.standalone);
        setenv("LANG", item.lang, 1);
        // Removed on every case so a folder created by an earlier case cannot leak into the next.
        fs::remove_all(languages + "1031");
        if (item.germanFolder) fs::create_directories(languages + "1031/help");
        TVettRegEdit user;
        user.SetKey(TQRClientSettings().RegistryKey);
        // Both values are deleted first so every case starts from unset and only writes what it
        // names.
        user.DeleteValue(kAdminServerValue);
        user.DeleteValue(kAdminReportPortValue);
        if (item.server != nullptr) user.WriteValue(kAdminServerValue, item.server);
        // The port is stored as a number, not as the text given in the case.
        if (item.port != nullptr) user.WriteValue(kAdminReportPortValue, std::stoi(item.port));
        const auto context = open();
        EXPECT_EQ(context->HelpBase(), item.expected) << item.lang << " " << item.standalone;
        // Each information page appends its file name to the same base.
        EXPECT_EQ(context->InformationAddress(InformationPage::RelatedInternetSites),
                  item.expected + "links.htm");
    }
}

TEST_F(ConsoleContextTest, TheInformationPagesHaveTheirFileNames) {
    const auto context = open();
    const std::string base = program.path() + "Addins/Language/1033/help/";
    EXPECT_EQ(context->InformationAddress(InformationPage::ComputerHealthIssues),
              base + "Computer_related.htm");
    EXPECT_EQ(context->InformationAddress(InformationPage::SafeWorkPractices), base + "Safe_work.htm");
    EXPECT_EQ(context->InformationAddress(InformationPage::WorkstationSetup), base + "Work_station.htm");
    EXPECT_EQ(context->InformationAddress(InformationPage::RelatedInternetSites), base + "links.htm");
}

TEST_F(ConsoleContextTest, TheModeAndTheDocumentDecideTheMenus) {
    // In managed mode, a HideHelp of -1 or yes shows the information menu and its absence hides
    // it; a HideStressAssessor of -1 or true hides the stress menu. A standalone console shows
    // both, whatever the document holds.
    const struct {
        bool standalone;
        std::string extra;  // elements ahead of the default ones: the first of a name counts
        bool information;
        bool stress;
    } cases[] = {
        {true, "", true, true},
        {true, "<HideStressAssessor>-1</HideStressAssessor><HideHelp>0</HideHelp>", true, true},
        // The default document holds HideConsoleHelp, not the HideHelp the console reads.
        {false, "", false, true},
        {false, "<HideStressAssessor>-1</HideStressAssessor>", false, false},
        {false, "<HideStressAssessor>true</HideStressAssessor>", false, false},
        {false, "<HideHelp>-1</HideHelp>", true, true},
        {false, "<HideHelp>yes</HideHelp><HideStressAssessor>0</HideStressAssessor>", true, true},
        {false, "<HideConsoleHelp>0</HideConsoleHelp>", false, true},
    };
    for (const auto& item : cases) {
        program.setStandalone(item.standalone);
        std::string document = DefaultSettingsText();
        // The extras go in at offset 6, the length of "<Root>".
        document.insert(std::string("<Root>").size(), item.extra);
        writeDocument(document);
        const auto context = open();
        const ConsoleMenuRules rules = context->MenuRules();
        EXPECT_EQ(rules.informationVisible, item.information) << item.standalone << item.extra;
        EXPECT_EQ(rules.stressVisible, item.stress) << item.standalone << item.extra;
        // Advanced settings follow the mode alone, and without -d the break-debug menu stays
        // hidden.
        EXPECT_EQ(rules.advancedSettingsEnabled, item.standalone);
        EXPECT_FALSE(rules.breakDebugVisible);
        // Only a managed console reads the document at start.
        EXPECT_EQ(context->SettingsFile().empty(), item.standalone);
    }
}

TEST_F(ConsoleContextTest, TheDebugSwitchIsDashOrSlashDInAnyCase) {
    // Only an argument that is exactly -d or /d, in either case and anywhere in the list, sets the
    // switch; longer or prefix-less forms do not.
    const struct {
        std::vector<std::string> arguments;
        bool debug;
    } cases[] = {{{}, false},      {{"-d"}, true},      {{"/d"}, true}, {{"-D"}, true},
                 {{"/D"}, true},   {{"x", "-d"}, true}, {{"d"}, false}, {{"--d"}, false},
                 {{"-dx"}, false}, {{"/debug"}, false}};
    for (const auto& item : cases) {
        const auto context = open(item.arguments);
        EXPECT_EQ(context->HasDebugSwitch(), item.debug) << ::testing::PrintToString(item.arguments);
        // The same switch also decides whether the break-debug menu is visible.
        EXPECT_EQ(context->MenuRules().breakDebugVisible, item.debug);
    }
}

TEST_F(ConsoleContextTest, TheDocumentIsReadAsLinesEndedByCrLf) {
    const auto context = open();
    // Mixed endings and no final line ending show how the text is normalised on reading.
    writeDocument("<Root>\n<HideHelp>-1</HideHelp>\r\n</Root>");
    context->LoadSettingsDocument();
    // Every line now ends with CRLF, including the last, and the -1 value reads as true.
    EXPECT_EQ(context->SettingsXML(), "<Root>\r\n<HideHelp>-1</HideHelp>\r\n</Root>\r\n");
    EXPECT_TRUE(context->AddInSettings().GetBool("HideHelp"));

    // A document that has gone leaves the last text read; its name is forgotten.
    fs::remove(dataPath() + "10207.xml");
    context->LoadSettingsDocument();
    EXPECT_EQ(context->SettingsFile(), "");
    // Both names are cleared, while the text and the add-in view keep what was read before.
    EXPECT_EQ(context->GetSettingsFileName(), "");
    EXPECT_EQ(context->SettingsXML(), "<Root>\r\n<HideHelp>-1</HideHelp>\r\n</Root>\r\n");
    EXPECT_TRUE(context->AddInSettings().GetBool("HideHelp"));

    // A document that does not parse is kept as text; the add-in view keeps its lines.
    writeDocument("<Root><HideHelp>0</HideHelp>");
    context->LoadSettingsDocument();
    EXPECT_EQ(context->SettingsXML(), "<Root><HideHelp>0</HideHelp>\r\n");
    // The new text holds HideHelp 0, but the add-in view still answers true from the last document
    // that parsed.
    EXPECT_TRUE(context->AddInSettings().GetBool("HideHelp"));
}

// A document cut short or not XML at all: the console says what is wrong and keeps
// the file until it is asked to set it aside.
TEST_F(ConsoleContextTest, ADamagedDocumentIsToldOfAndSetAsideOnlyWhenAsked) {
    const auto context = open();
    const std::string file = dataPath() + "10207.xml";
    // The number of the settings-changed message; the recorder is searched for broadcasts of it.
    const uint32_t changed = platform::RegisterWindowMessage(kMsgSettingsChangedName);
    for (const testing::DamagedDocument& item : testing::DamagedDocuments()) {
        SCOPED_TRACE(item.what);
        // A fresh recorder for each document means it sees only this document's broadcast.
        testing::WindowRecorder everyone;
        writeDocument(item.text);
        context->LoadSettingsDocument();
        // The fault names the file, then ": ", then the start of the parser's complaint.
        EXPECT_THAT(context->SettingsFault(), HasSubstr(file + ": " + item.fault));
        EXPECT_EQ(FileText(file), item.text);  // reading changes nothing

        std::string error;
        // Returns the name the damaged text was kept under, or nullopt with the reason in error.
        const std::optional<std::string> keptAs = context->SetSettingsDocumentAside(&error);
        ASSERT_TRUE(keptAs) << error;
        EXPECT_THAT(*keptAs,
                    ::testing::MatchesRegex(dataPath() + "10207-damaged-[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.xml"));
        EXPECT_EQ(FileText(*keptAs), item.text);
        EXPECT_EQ(FileText(file), DefaultSettingsText() + "\r\n");
        EXPECT_EQ(context->SettingsFault(), "");
        EXPECT_EQ(context->SettingsXML(), DefaultSettingsText() + "\r\n");
        // Pumps messages until 100ms pass with none, so the broadcast is surely delivered before
        // it is checked.
        while (platform::WaitMessage(100ms))
            platform::DispatchMessages();
        // Exactly one settings-changed message arrives, with wParam and lParam both 0.
        EXPECT_THAT(everyone.of(changed), ElementsAre(std::make_pair(0, 0)));  // the agent reloads
    }
    // Both copies are kept, in the same second too.
    std::vector<std::string> damaged;
    for (const auto& entry : fs::directory_iterator(dataPath())) {
        if (entry.path().filename().string().starts_with("10207-damaged-")) damaged.push_back(entry.path());
    }
    // Two damaged documents give two kept copies, even when both are set aside within the same
    // second.
    EXPECT_EQ(damaged.size(), 2u);
}

TEST_F(ConsoleContextTest, WithoutRoomForTheDefaultsTheDamagedCopyIsStillKept) {
    const auto context = open();
    writeDocument("<Root>");
    context->LoadSettingsDocument();
    std::string error;
    std::optional<std::string> keptAs;
    // With no room to grow any file, the damaged text is still kept under its dated name, but
    // writing the defaults fails. The call returns nullopt, with an error that names the kept
    // file, and leaves no 10207.xml.
    testing::WithoutRoomForFiles([&] { keptAs = context->SetSettingsDocumentAside(&error); });
    EXPECT_FALSE(keptAs);
    EXPECT_THAT(error, HasSubstr("The settings file was kept as " + dataPath() + "10207-damaged-"));
    EXPECT_THAT(error, HasSubstr(", but "));
    EXPECT_FALSE(fs::exists(dataPath() + "10207.xml"));
}

// CR, LF or CRLF each end a line, and every line gets CRLF. Empty input stays empty, and "\n\n"
// becomes two empty CRLF lines.
TEST(JoinedLines, EveryLineEndsWithCrLf) {
    const struct {
        const char* text;
        const char* joined;
    } cases[] = {{"", ""},
                 {"a", "a\r\n"},
                 {"a\r\n", "a\r\n"},
                 {"a\nb", "a\r\nb\r\n"},
                 {"a\rb", "a\r\nb\r\n"},
                 {"\n\n", "\r\n\r\n"},
                 {"a\r\n\r\nb", "a\r\n\r\nb\r\n"}};
    for (const auto& item : cases)
        EXPECT_EQ(JoinedLines(item.text), item.joined) << ::testing::PrintToString(std::string(item.text));
}

TEST_F(ConsoleContextTest, TheCaptionAndTheWizardFollowTheMode) {
    // In standalone mode, RozeZorDue is true until MarkRozeZorDone succeeds.
    program.setStandalone(true);
    auto context = open();
    EXPECT_EQ(context->Caption(), "Tidewell - Personal Edition");
    EXPECT_TRUE(context->RozeZorDue());
    EXPECT_TRUE(context->MarkRozeZorDone());
    EXPECT_FALSE(context->RozeZorDue());

    program.setStandalone(false);
    // The done value is reset first, so the managed result below cannot come from the earlier
    // mark.
    TQRClientSettings().WriteValue(kRozeZorDoneValue, false);
    context = open();
    EXPECT_EQ(context->Caption(), "Tidewell - Professional Edition");
    EXPECT_FALSE(context->RozeZorDue());
}

TEST_F(ConsoleContextTest, ThePopUpAndTheReportProgramLieInTheProgramFolder) {
    const auto context = open();
    EXPECT_EQ(context->PausebellProgram(), program.path() + "Addins/Pausebell.dll");
    // The arguments are the number as text, then "1" for an exercise break or "0" for a micro
    // pause.
    EXPECT_THAT(ConsoleContext::PausebellArguments(4711, ReminderKind::ExerciseBreak),
                ElementsAre("4711", "1"));
    EXPECT_THAT(ConsoleContext::PausebellArguments(12, ReminderKind::MicroPause), ElementsAre("12", "0"));

    // A path is returned only when the file exists and can be executed.
    EXPECT_EQ(context->SysnoteProgram(), std::nullopt);
    std::ofstream(program.path() + "Sysnote") << "#!/bin/sh\n";
    EXPECT_EQ(context->SysnoteProgram(), std::nullopt);  // not a program yet
    // owner_all adds the execute bits the check needs.
    fs::permissions(program.path() + "Sysnote", fs::perms::owner_all);
    EXPECT_EQ(context->SysnoteProgram(), program.path() + "Sysnote");
}

}  // namespace
}  // namespace tw
