/*
 * Tests how TOrvLogger::SetupLogFile picks its log file, makes its folder and reads its debug
 * level, and that a full-detail message reaches the file. Each test first writes or deletes values
 * under the client settings registry key through TVettRegEdit, then sets up a fresh logger. The
 * path comes from the file-name argument, then the ServerLogPath setting for a server, then the
 * suite's data folder or the program's Logs folder. The level comes from DebugLev.
 */
#include "reporter/core/orv_logger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lib/client_settings.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/registry.h"
#include "lib/suite_folders.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Writes one value under the client settings key. ASSERT_TRUE in a void helper ends only this
// helper, so a failed write is reported and the calling test goes on.
void setUserValue(const std::string& name, const Variant& value) {
    TVettRegEdit registry;
    registry.SetKey(TQRClientSettings().RegistryKey);
    ASSERT_TRUE(registry.WriteValue(name, value));
}

TEST(TOrvLogger, ChoosesItsFileFromTheArgumentTheSettingsAndTheSuitesFolders) {
    const std::string serverLogs = GetTempFolder() + "server logs/";
    setUserValue("ServerLogPath", serverLogs);
    struct Case {
        const char* what;
        bool isServer;
        std::string fileName;
        std::string logFile;
    };
    const std::string defaultName = TLogger::GetDefaultLogFileName();
    // A bare name goes into the suite data folder and a full path is used as it is, even for a
    // server. An empty name means the default name, placed in the data folder for a client and in
    // ServerLogPath for a server.
    const Case cases[] = {
        {"a client", false, "", SuiteFolder(kDataFolderWord) + defaultName},
        {"a server", true, "", serverLogs + defaultName},
        {"a name alone", false, "sysnote.log", SuiteFolder(kDataFolderWord) + "sysnote.log"},
        {"a full path", true, GetTempFolder() + "Logs/x.log", GetTempFolder() + "Logs/x.log"},
    };
    for (const Case& c : cases) {
        TOrvLogger logger;
        logger.SetupLogFile(c.isServer, c.fileName);
        EXPECT_EQ(logger.LogFileName, c.logFile) << c.what;
        // The folder holding the chosen file must exist after setup, e.g. GetTempFolder() + "Logs"
        // for the full-path case.
        EXPECT_TRUE(DirExists(fs::path(c.logFile).parent_path())) << c.what << ": the folder is made";
    }
}

TEST(TOrvLogger, AServerWithoutALogSettingLogsIntoTheProgramsLogsFolder) {
    TVettRegEdit registry;
    registry.SetKey(TQRClientSettings().RegistryKey);
    // With no ServerLogPath value, a server falls back to the Logs folder beside the program.
    registry.DeleteValue("ServerLogPath");
    const std::string folder = GetAppPath() + "Logs";
    const bool existed = DirExists(folder);
    TOrvLogger logger;
    logger.SetupLogFile(true);
    EXPECT_EQ(logger.LogFileName, folder + "/" + TLogger::GetDefaultLogFileName());
    EXPECT_TRUE(DirExists(folder));
    // The folder is removed only when this test made it, so a second run starts from the same
    // state.
    if (!existed) fs::remove(folder);
}

TEST(TOrvLogger, TakesItsLevelFromDebugLev) {
    struct Case {
        Variant stored;
        TDebugLevel level;
    };
    // An empty Variant means no stored value and gives dlStandard, and so do the out-of-range 9
    // and -1. 3 gives dlFull and 0 gives dlUnknown. The string "1" gives dlBasic, so a number
    // stored as text is read as that number.
    const Case cases[] = {
        {Variant(), dlStandard},  {int32_t{3}, dlFull},      {int32_t{0}, dlUnknown},
        {int32_t{9}, dlStandard}, {int32_t{-1}, dlStandard}, {"1", dlBasic},
    };
    for (const Case& c : cases) {
        TVettRegEdit registry;
        registry.SetKey(TQRClientSettings().RegistryKey);
        // The empty case deletes the value, so a value left by an earlier case cannot leak into
        // it.
        if (c.stored.isEmpty()) {
            registry.DeleteValue("DebugLev");
        } else {
            ASSERT_TRUE(registry.WriteValue("DebugLev", c.stored));
        }
        TOrvLogger logger;
        logger.SetupLogFile(false);
        EXPECT_EQ(logger.SystemDebugLevel, c.level) << VarToStr(c.stored);
    }
}

TEST(TOrvLogger, WritesFullDetailWhenTheSettingAsksForIt) {
    // DebugLev 3 reads as dlFull, so a message logged at dlFull is written.
    setUserValue("DebugLev", int32_t{3});
    TOrvLogger logger;
    logger.SetupLogFile(false, GetTempFolder() + "audit.log");
    logger.Log("detail", dlFull, ecInfo);
    const std::string text = ReadFileText(GetTempFolder() + "audit.log").value_or("");
    // The line is tab separated and ends in CR LF. Only the field before the message, the message
    // and the line end are checked, which leaves the time stamp free.
    EXPECT_NE(text.find("\t1\tdetail\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tw
