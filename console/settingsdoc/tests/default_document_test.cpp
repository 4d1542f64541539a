/*
 * Tests the default settings document: its exact text, how the add-in settings view reads it, and
 * writing it out as 10207.xml in a data folder. The file is created only when absent. An existing
 * file, even an empty one or one that is not XML, is left as it is, and a missing folder is not
 * created but reported with the file's path. The fixture makes the data folder under the
 * platform's temp folder before each test.
 */
#include "console/settingsdoc/default_document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/settingsdoc/tests/test_support.h"
#include "lib/addin_settings.h"
#include "platform/special_folders.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Written out by hand, element by element, so the table the code builds it from is checked.
constexpr std::string_view kExpectedDefaultText =
    "<Root><MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration><MPWarningPeriod>15</"
    "MPWarningPeriod><MPReminderSound>3</MPReminderSound><MPReminderStyle>NoActor</"
    "MPReminderStyle><UseMPVisual>-1</"
    "UseMPVisual><UseMPSound>-1</UseMPSound><MPEnabled>-1</MPEnabled><MPQuotesFile>Wisdom</"
    "MPQuotesFile><EBCycleLength>"
    "30</EBCycleLength><EBRestDuration>2</EBRestDuration><EBWarningPeriod>5</"
    "EBWarningPeriod><EBReminderSound>3</"
    "EBReminderSound><EBReminderStyle>NoActor</EBReminderStyle><UseEBSound>-1</UseEBSound><UseEBVisual>-1</"
    "UseEBVisual><EBAudibleEx>0</EBAudibleEx><EBEnabled>-1</EBEnabled><EBEnforcedBreak>0</EBEnforcedBreak>"
    "<EBCloseOnCycleEnd>1</EBCloseOnCycleEnd><MPCloseOnCycleEnd>0</MPCloseOnCycleEnd><ActivityOnKeyPress>-1</"
    "ActivityOnKeyPress><ActivityOnMouseClick>-1</ActivityOnMouseClick><ActivityOnMouseWheel>-1</"
    "ActivityOnMouseWheel><ActivityOnMouseMove>0</ActivityOnMouseMove><Wrist>-1</Wrist><Squeeze>-1</"
    "Squeeze><Circles>"
    "-1</Circles><Chin>-1</Chin><Posture>-1</Posture><Horizontal>-1</Horizontal><Vertical>-1</"
    "Vertical><Extension>-1</"
    "Extension><Curls>-1</Curls><Turns>-1</Turns><Shakes>-1</Shakes><MMPictureType>Photos</MMPictureType>"
    "<MPPermissions><MPEnabled>0</MPEnabled><MPBreakSet>-1</MPBreakSet><UseMPVisual>-1</"
    "UseMPVisual><UseMPSound>-1</"
    "UseMPSound><MPReminderStyle>-1</MPReminderStyle><MPReminderSound>-1</MPReminderSound><MPQuotesFile>-1</"
    "MPQuotesFile></MPPermissions><EBPermissions><EBEnabled>0</EBEnabled><EBBreakSet>-1</"
    "EBBreakSet><UseEBVisual>-1</"
    "UseEBVisual><UseEBSound>-1</UseEBSound><EBEnforcedBreak>-1</EBEnforcedBreak><EBReminderStyle>-1</"
    "EBReminderStyle><EBReminderSound>-1</EBReminderSound><DescExAudibly>-1</DescExAudibly></EBPermissions>"
    "<BRSettingsDisplay>1</BRSettingsDisplay><DescExAudibly>-1</DescExAudibly><HideStressAssessor>0</"
    "HideStressAssessor><HideConsoleHelp>-1</HideConsoleHelp></Root>";

using testing::readFile;

class DefaultDocumentTest : public ::testing::Test {
  protected:
    std::string dataPath_ = platform::tempFolder() + "/data/";
    // The file path is built by plain concatenation, so dataPath_ keeps its trailing slash.
    std::string file_ = dataPath_ + "10207.xml";
    // create_directories does nothing when the folder already exists.
    void SetUp() override { fs::create_directories(dataPath_); }
};

TEST(DefaultSettingsText, IsTheDocumentedLineByteForByte) {
    EXPECT_EQ(DefaultSettingsText(), kExpectedDefaultText);
    // The length is checked on its own as well, so an extra or missing character in the expected
    // constant fails even where the texts would be read alike.
    EXPECT_EQ(DefaultSettingsText().size(), 1835u);
}

TEST(DefaultSettingsText, ReadsAsTheDefaultsThroughTheAddInView) {
    TClientAddInSettings view;
    ASSERT_TRUE(view.LoadFromXml(DefaultSettingsText()));
    EXPECT_EQ(view.GetInt64("MPWarningPeriod"), 15);
    EXPECT_FALSE(view.GetBool("MPPermissions.MPEnabled"));
    EXPECT_TRUE(view.GetBool("EBPermissions.EBBreakSet"));
    EXPECT_EQ(view.GetValue("MMPictureType"), "Photos");
    // 41 top-level values plus the 7 members of MPPermissions and the 8 of EBPermissions; the two
    // groups themselves are not counted as lines.
    EXPECT_EQ(view.Lines().size(), 41u + 7u + 8u);
}

TEST_F(DefaultDocumentTest, AMissingFileGetsTheDefaultTextAndALineEnd) {
    std::string error;
    EXPECT_EQ(WriteDefaultSettingsDocument(dataPath_, &error), platform::CreateFileResult::Created) << error;
    // The written file carries a CR LF after the text, which the constant leaves out.
    EXPECT_EQ(readFile(file_), std::string(kExpectedDefaultText) + "\r\n");
    // A folder given without a trailing slash still gets one before the file name.
    EXPECT_EQ(SettingsDocumentPath("/x/data"), "/x/data/10207.xml");
}

TEST_F(DefaultDocumentTest, AnExistingFileIsLeftAloneEvenWhenEmpty) {
    for (const std::string content : {"", "<Root><MPCycleLength>7</MPCycleLength></Root>", "not xml"}) {
        // Binary mode with truncation makes the file hold exactly this content, so the read-back
        // can be compared byte for byte.
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(WriteDefaultSettingsDocument(dataPath_), platform::CreateFileResult::AlreadyThere);
        EXPECT_EQ(readFile(file_), content);
    }
    // One entry means nothing else, such as a second or temporary file, was written beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataPath_), fs::directory_iterator()), 1);
}

TEST_F(DefaultDocumentTest, AMissingFolderFailsNamingTheFile) {
    const std::string missing = platform::tempFolder() + "/missing/";
    std::string error;
    EXPECT_EQ(WriteDefaultSettingsDocument(missing, &error), platform::CreateFileResult::Failed);
    EXPECT_NE(error.find(missing + "10207.xml"), std::string::npos) << error;
    // The failed call must not create the missing folder.
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace tw
