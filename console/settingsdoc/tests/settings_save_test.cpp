/*
 * Exercises SaveBreakReminderSettings and UploadRecordText against a temporary installation set up
 * by InstallationTest. Each test picks standalone or managed mode through the machine hive and
 * saves a document. It then inspects the settings file, the upload records in the CheckPoint
 * folder and a counter of notice calls. Standalone saves write only the settings file, while
 * managed saves also add a record each time. The failure tests check that the notice counter stays
 * where it was when a write fails, and that the file's text is as the test expects afterwards.
 */
#include "console/settingsdoc/settings_save.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>

#include "console/settingsdoc/tests/test_support.h"
#include "lib/system.h"
#include "platform/message_bus.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::readFile;

// A small well-formed document. After a save, the settings file holds it followed by CR LF, which
// several tests compare against.
constexpr std::string_view kDocument = "<Root><MPCycleLength>5</MPCycleLength></Root>";

class SaveTest : public testing::InstallationTest {
  protected:
    // Goes through the overload that reads the current installation. Any failure text lands in
    // error_ and each notice call bumps notices_, so tests can count how many saves reached the
    // notice step.
    bool save(std::string_view text) {
        return SaveBreakReminderSettings(text, &error_, [this] { ++notices_; });
    }

    std::string error_;
    int notices_ = 0;
};

TEST_F(SaveTest, StandaloneWritesOnlyTheSettingsFileThenGivesNotice) {
    useInstallation(true);
    ASSERT_TRUE(save(kDocument)) << error_;
    EXPECT_EQ(readFile(settingsFile()), std::string(kDocument) + "\r\n");
    EXPECT_THAT(uploadRecords(), ::testing::IsEmpty());
    EXPECT_EQ(notices_, 1);
}

TEST_F(SaveTest, ManagedWritesOneNewUploadRecordPerSave) {
    useInstallation(false);
    setUserValue("LoginName", "jdoe");
    setUserValue("UserID", "{5E1F-77}");
    ASSERT_TRUE(save(kDocument)) << error_;
    ASSERT_EQ(uploadRecords().size(), 1u);
    ASSERT_TRUE(save(kDocument)) << error_;  // the same second, the same text
    const std::vector<std::string> records = uploadRecords();
    // The second save adds a record beside the first rather than replacing it, even with the same
    // text in the same second.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0], records[1]);
    EXPECT_EQ(notices_, 2);

    // A record name is the prefix 10207, a hyphen, then groups of 8, 4, 4, 4 and 12 uppercase hex
    // digits, ending in .xml.
    const std::regex name("10207-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.xml");
    for (const std::string& record : records) {
        EXPECT_TRUE(std::regex_match(record, name)) << record;
        const std::string text = readFile(checkPointFolder() + record);
        // Pins the whole envelope. The user and id come from the hive values set above, with the
        // braces of UserID dropped. The sample time is eight digits, an underscore and six digits.
        // The document's Root becomes Settings. Only the computer name is captured, to compare it
        // separately.
        const std::regex layout(
            "<\\?xml version=\"1\\.0\"\\?><BreakReminder xmlns=\"urn:tidewell:schemas:break-reminder:1\">"
            "<User>jdoe</User><ComputerName>(.*)</ComputerName><SampleTime>\\d{8}_\\d{6}</SampleTime>"
            "<Sensor>2</Sensor><UserId>5E1F-77</UserId><MissedBreak/>"
            "<Settings><MPCycleLength>5</MPCycleLength></Settings>\r\n</BreakReminder>\r\n");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, layout)) << text;
        EXPECT_EQ(match[1], GetLocalComputerName());
    }
}

// With no LoginName or UserID in the user hive, the fields fall back to the local user name and an
// empty id. The 15 characters of sampleTime match the 8-digit, underscore, 6-digit form.
TEST_F(SaveTest, UnsetRegistryValuesGiveTheLogonNameAndAnEmptyId) {
    useInstallation(false);
    TQRClientSettings settings;
    settings.Load(false);
    const UploadRecordFields fields = CurrentUploadRecordFields(settings);
    EXPECT_EQ(fields.user, GetLocalUserName());
    EXPECT_EQ(fields.userId, "");
    EXPECT_EQ(fields.sampleTime.size(), 15u);
}

TEST_F(SaveTest, ADocumentThatDoesNotParseLeavesTheFileAsItWas) {
    useInstallation(false);
    // One good save first, so the file and one record exist. Each broken text must then fail with
    // the file's path in the error, leaving the file, the record count and the notice count
    // unchanged.
    ASSERT_TRUE(save(kDocument)) << error_;
    // The empty string, an element left unclosed and plain text each fail to parse.
    for (const std::string_view broken : {"", "<Root><MPCycleLength>5</Root>", "no markup"}) {
        EXPECT_FALSE(save(broken));
        EXPECT_THAT(error_, HasSubstr(settingsFile()));
        EXPECT_EQ(readFile(settingsFile()), std::string(kDocument) + "\r\n");
    }
    EXPECT_EQ(uploadRecords().size(), 1u);
    EXPECT_EQ(notices_, 1);
}

// When the settings file cannot be written, no upload record is created and no notice is given.
TEST_F(SaveTest, ASettingsFileThatCannotBeWrittenStopsTheSave) {
    useInstallation(false);
    fs::create_directories(settingsFile());  // a folder where the file should be
    EXPECT_FALSE(save(kDocument));
    EXPECT_THAT(error_, HasSubstr("Cannot create file " + settingsFile()));
    EXPECT_THAT(uploadRecords(), ::testing::IsEmpty());
    EXPECT_EQ(notices_, 0);
}

// Takes the overload with explicit settings so CheckPointPath can point into a folder the test
// never creates. The settings file is still replaced with the new text, but the failed record
// withholds the notice.
TEST_F(SaveTest, AnUploadRecordThatCannotBeWrittenGivesNoNotice) {
    useInstallation(false);
    TQRClientSettings settings;
    settings.Load(false);
    settings.CheckPointPath = platform::tempFolder() + "/gone/";
    EXPECT_FALSE(SaveBreakReminderSettings(settings, kDocument, &error_, [this] { ++notices_; }));
    EXPECT_THAT(error_, HasSubstr("Cannot create file " + settings.CheckPointPath + "10207-"));
    EXPECT_EQ(readFile(settingsFile()), std::string(kDocument) + "\r\n");
    EXPECT_EQ(notices_, 0);
}

// A lone LF and a lone CR each become CR LF. Text already ending in CR LF gains nothing, and a
// last line without a break gets one.
TEST_F(SaveTest, EveryLineOfTheTextEndsWithCrLf) {
    useInstallation(true);
    const struct {
        std::string_view text;
        std::string_view saved;
    } cases[] = {
        {"<Root/>", "<Root/>\r\n"},
        {"<Root/>\r\n", "<Root/>\r\n"},
        {"<Root>\n<A>1</A>\r</Root>", "<Root>\r\n<A>1</A>\r\n</Root>\r\n"},
        {"<?xml version=\"1.0\"?>\r\n<Root/>\r\n", "<?xml version=\"1.0\"?>\r\n<Root/>\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(save(c.text)) << error_;
        EXPECT_EQ(readFile(settingsFile()), c.saved) << c.text;
    }
}

// Registers a top-level window endpoint and saves with the default notice. It then pumps messages
// for up to 20 seconds until one arrives. That message must be the registered "ChangedSettingsID"
// message, posted rather than sent, with both parameters zero.
TEST_F(SaveTest, TheDefaultNoticeTellsEveryTopLevelWindow) {
    useInstallation(true);
    std::vector<platform::Message> received;
    const auto agent =
        platform::WindowEndpoint::create("TMonTLM", "Tapline Monitor", [&](const platform::Message& m) {
            received.push_back(m);
            return 0;
        });
    ASSERT_TRUE(agent) << platform::lastBusError();
    ASSERT_TRUE(SaveBreakReminderSettings(kDocument, &error_)) << error_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Short 50 ms waits let the loop end soon after the first message is dispatched.
    while (received.empty() && std::chrono::steady_clock::now() < deadline) {
        platform::WaitMessage(std::chrono::milliseconds(50));
        platform::DispatchMessages();
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, platform::RegisterWindowMessage("ChangedSettingsID"));
    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].lParam, 0);
    EXPECT_FALSE(received[0].sent);
}

// Calls UploadRecordText directly with fixed fields. The User element shows &, < and > escaped,
// and an empty userId gives an empty UserId element.
TEST(UploadRecordText, EmbedsTheDocumentSafely) {
    const UploadRecordFields fields{"a&b <c>", "host", "20240301_120000", ""};
    const struct {
        const char* what;
        std::string_view document;
        std::string_view embedded;
    } cases[] = {
        {"the root is renamed", "<Root><A>1</A></Root>\r\n", "<Settings><A>1</A></Settings>\r\n"},
        {"a declaration is left out", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Root/>\r\n",
         "<Settings></Settings>\r\n"},
        {"text in values is not renamed", "<Root><MPQuotesFile>Root&gt;</MPQuotesFile></Root>",
         "<Settings><MPQuotesFile>Root&gt;</MPQuotesFile></Settings>\r\n"},
        {"other roots keep their name", "<root><A>x</A></root>", "<root><A>x</A></root>\r\n"},
        {"comments stay on their lines", "<!-- saved -->\r\n<Root><A>1</A></Root>\r\n",
         "<!-- saved -->\r\n<Settings><A>1</A></Settings>\r\n"},
    };
    const std::string head =
        "<?xml version=\"1.0\"?><BreakReminder xmlns=\"urn:tidewell:schemas:break-reminder:1\">"
        "<User>a&amp;b "
        "&lt;c&gt;</User><ComputerName>host</ComputerName><SampleTime>20240301_120000</SampleTime>"
        "<Sensor>2</Sensor><UserId></UserId><MissedBreak/>";
    for (const auto& c : cases) {
        const std::optional<std::string> record = UploadRecordText(fields, c.document);
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(*record, head + std::string(c.embedded) + "</BreakReminder>\r\n") << c.what;
    }
    std::string error;
    // An unclosed root makes the call fail, with an error naming the settings document.
    EXPECT_FALSE(UploadRecordText(fields, "<Root>", &error));
    EXPECT_THAT(error, HasSubstr("the settings document"));
}

}  // namespace
}  // namespace tw
