/*
 * Tests how the pop-ups find their settings document in the data folder and how the step and user
 * ids come from the user's settings. It also checks what a load leaves when the document is
 * missing or broken. Each lookup case empties the folder and creates only its listed files.
 */
#include "popups/core/addin_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/addin_settings.h"
#include "lib/client_settings.h"
#include "lib/files.h"

namespace tw {
namespace {

class SettingsFileLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        dataPath = GetTempFolder() + "data/";
        std::filesystem::create_directories(dataPath);
    }
    // Each file names itself in a Which element, so a test can tell which document was loaded.
    std::string make(const std::string& name) const {
        std::ofstream(dataPath + name) << "<Root><Which>" << name << "</Which></Root>";
        return dataPath + name;
    }
    std::string dataPath;
};

// Pausebell tries HL- plus the step id with its last extension replaced by .xml, then 10207.xml.
// It never picks the step-id or user files, so the last case finds nothing.
TEST_F(SettingsFileLookup, PausebellTriesTheStepFileThenTheDocument) {
    const struct Case {
        const char* stepId;
        std::vector<std::string> files;
        std::string expected;  // a file name, or "" for none
    } cases[] = {
        {"step7.cfg", {"HL-step7.xml", "10207.xml", "step7.cfg.xml"}, "HL-step7.xml"},
        {"step7.cfg", {"10207.xml", "step7.cfg.xml"}, "10207.xml"},
        {"step7", {"HL-step7.xml"}, "HL-step7.xml"},  // no extension: ".xml" is added
        {"a.b.c", {"HL-a.b.xml"}, "HL-a.b.xml"},      // only the last extension is replaced
        {"", {"HL-.xml", "10207.xml"}, "HL-.xml"},    // an empty step id still names a file
        {"", {"10207.xml"}, "10207.xml"},
        {"step7.cfg", {"step7.cfg.xml", "10207-ABC.xml"}, ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stepId);
        DeleteTree(dataPath, false);
        for (const std::string& file : item.files)
            make(file);
        EXPECT_EQ(FindPausebellSettingsFile(dataPath, item.stepId),
                  item.expected.empty() ? "" : dataPath + item.expected);
    }
}

// Stretchpad tries 10207-<user id>.xml, then <step id>.xml, and otherwise gives "". An empty user
// id skips the user file even when 10207-.xml exists.
TEST_F(SettingsFileLookup, StretchpadTriesTheUserFileThenTheStepFile) {
    const struct Case {
        const char* userId;
        const char* stepId;
        std::vector<std::string> files;
        std::string expected;
    } cases[] = {
        {"ABC", "step7.cfg", {"10207-ABC.xml", "step7.cfg.xml", "10207.xml"}, "10207-ABC.xml"},
        {"ABC", "step7.cfg", {"step7.cfg.xml", "10207.xml"}, "step7.cfg.xml"},
        {"", "step7.cfg", {"10207-.xml", "step7.cfg.xml"}, "step7.cfg.xml"},
        {"ABC", "", {"HL-.xml", "10207.xml"}, ""},  // the caller falls back to 10207.xml
        {"", "", {"10207.xml"}, ""},
        {"ABC", "step7.cfg", {"HL-step7.xml"}, ""},
        // Ids that would lead out of the data folder name no file.
        {"", "../outside", {"../outside.xml"}, ""},
        {"A/B", "..", {"...xml"}, ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string(item.userId) + "/" + item.stepId);
        DeleteTree(dataPath, false);
        for (const std::string& file : item.files)
            make(file);
        EXPECT_EQ(FindStretchpadSettingsFile(dataPath, item.userId, item.stepId),
                  item.expected.empty() ? "" : dataPath + item.expected);
    }
}

// Both ids are empty before anything is written, and the braces around the stored UserID are
// dropped when it is read.
TEST_F(SettingsFileLookup, IdsComeFromTheUserKey) {
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(ReadStepId(settings), "");
    EXPECT_EQ(ReadUserId(settings), "");
    ASSERT_TRUE(settings.WriteValue("UserID", std::string("{ABC}")));
    ASSERT_TRUE(settings.WriteValue("10207-StepID", std::string("step7.cfg")));
    EXPECT_EQ(ReadUserId(settings), "ABC");
    EXPECT_EQ(ReadStepId(settings), "step7.cfg");

    // The lookup must also work against the settings' own data folder.
    dataPath = settings.DataPath;
    make("10207-ABC.xml");
    EXPECT_EQ(FindStretchpadSettingsFile(settings.DataPath, ReadUserId(settings), ReadStepId(settings)),
              settings.DataPath + "10207-ABC.xml");
}

// One settings object is reused here: a missing file and a malformed one both leave no lines, and
// only the third load fills it.
TEST_F(SettingsFileLookup, ADocumentThatDoesNotLoadLeavesTheSettingsEmpty) {
    TClientAddInSettings settings;
    LoadAddInSettingsFile(settings, dataPath + "missing.xml");
    EXPECT_TRUE(settings.Lines().empty());
    std::ofstream(dataPath + "broken.xml") << "<Root><MPCycleLength>5</Root>";
    LoadAddInSettingsFile(settings, dataPath + "broken.xml");
    EXPECT_TRUE(settings.Lines().empty());
    LoadAddInSettingsFile(settings, make("10207.xml"));
    EXPECT_EQ(settings.GetValue("Which"), "10207.xml");
}

}  // namespace
}  // namespace tw
