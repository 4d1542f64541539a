/*
 * Checks TLogger, which appends stamped, tab-separated lines to a log file and mirrors each one to
 * the platform debug output. When a write takes the file past a size limit, the logger trims it to
 * its newer half. The fixture captures the debug output into a vector and points the logger at a
 * temporary file. TearDown restores the debug sink and the default format settings, since one test
 * changes the separators the stamp uses. Lines end in CR LF, so the readers here keep the CR.
 */
#include "lib/logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "lib/format_settings.h"
#include "lib/system.h"
#include "platform/debug_sink.h"
#include "platform/special_folders.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Matches the file stamp: six two-digit date and time fields with the default separators, then
// three-digit milliseconds, all in brackets.
const std::string kStamp = R"(\[[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\])";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// getline splits on LF only, so each line keeps its trailing CR, which the regexes expect.
std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setDebugSinkCapture();
        logger_.LogFileName = platform::tempFolder() + "/test.log";
    }
    void TearDown() override {
        platform::setDebugSink({});
        SetDefaultFormatSettings(FormatSettings{});
    }
    void setDebugSinkCapture() {
        platform::setDebugSink([this](std::string_view line) { debugLines_.emplace_back(line); });
    }

    TLogger logger_;
    std::vector<std::string> debugLines_;
};

TEST_F(LoggerTest, AFreshLoggerWritesToTheDefaultFileInThePerUserDataFolder) {
    TLogger logger;
    EXPECT_EQ(logger.SystemDebugLevel, dlStandard);
    EXPECT_EQ(logger.Logcode, ecUnknown);
    logger.Log("x", dlStandard, ecWarning);

    // The default path joins the per-user data folder, the program name, and the user and computer
    // names.
    const std::string expected = platform::userDataHome() + "/HLVN/data/1-logger_test-LogFile-" +
                                 GetLocalUserName() + "-" + GetLocalComputerName() + ".log";
    EXPECT_EQ(logger.LogFileName, expected);
    EXPECT_EQ(TLogger::GetDefaultLogFileName(), fs::path(expected).filename().string());
    // A new file starts with a creation line. The number after the stamp is the event code: 1 for
    // info, 2 for warning and 3 for error, as the tests below show.
    EXPECT_THAT(fileLines(expected), ElementsAre(MatchesRegex(kStamp + "\t1\tLog file created\r"),
                                                 MatchesRegex(kStamp + "\t2\tx\r")));
}

TEST_F(LoggerTest, TheStampFollowsTheLocaleSeparators) {
    FormatSettings dotted;
    dotted.DateSeparator = ".";
    dotted.TimeSeparator = "-";
    SetDefaultFormatSettings(dotted);
    logger_.Log("m", dlBasic, ecError);
    const std::string dottedStamp =
        R"(\[[0-9]{2}\.[0-9]{2}\.[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2}\.[0-9]{3}\])";
    EXPECT_THAT(fileLines(logger_.LogFileName).back(), MatchesRegex(dottedStamp + "\t3\tm\r"));
    // The debug line: time with the separator before the milliseconds too, then the thread.
    ASSERT_FALSE(debugLines_.empty());
    // The debug line puts the time separator before the milliseconds as well, where the file stamp
    // uses a dot.
    EXPECT_THAT(debugLines_.back(), MatchesRegex(R"([0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{3} ThId: [0-9]+ - m)"));
}

TEST_F(LoggerTest, OnlyLevelsUpToTheSystemLevelAreWritten) {
    logger_.Log("kept", dlStandard, ecInfo);
    logger_.Log("dropped", dlFull, ecError);
    // A dropped message leaves LogMsg and Logcode at the last written one.
    EXPECT_EQ(logger_.LogMsg, "kept");
    EXPECT_EQ(logger_.Logcode, ecInfo);
    logger_.Log("basic", dlBasic, ecWarning);
    const std::string text = readFile(logger_.LogFileName);
    EXPECT_THAT(text, HasSubstr("\t1\tkept\r\n"));
    EXPECT_THAT(text, HasSubstr("\t2\tbasic\r\n"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("dropped")));
}

TEST_F(LoggerTest, AnEmptyMessageWritesTheLastOneAgain) {
    logger_.LogMsg = "again";
    logger_.Logcode = ecWarning;
    // An empty message repeats LogMsg with Logcode, so both writes carry the warning code 2.
    logger_.WriteLog("");
    logger_.WriteLog("");
    const auto lines = fileLines(logger_.LogFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[1], MatchesRegex(kStamp + "\t2\tagain\r"));
    EXPECT_THAT(lines[2], MatchesRegex(kStamp + "\t2\tagain\r"));
}

// A file just under the limit whose next line takes it over: Trunc(n / 2) + 1
// lines go from the front.
TEST_F(LoggerTest, AWriteOverTheLimitKeepsTheNewerHalf) {
    for (int total : {100, 101}) {
        std::ofstream out(logger_.LogFileName, std::ios::binary | std::ios::trunc);
        for (int n = 1; n < total; ++n)
            out << "line " << n << std::string(650, '.') << "\r\n";
        out.close();
        ASSERT_LE(fs::file_size(logger_.LogFileName), 70000u);
        ASSERT_GT(fs::file_size(logger_.LogFileName), 61440u);
        logger_.Log("newest", dlStandard, ecInfo);

        const auto lines = fileLines(logger_.LogFileName);
        ASSERT_EQ(static_cast<int>(lines.size()), total - (total / 2 + 1)) << total;
        EXPECT_THAT(lines.front(), HasSubstr("line " + std::to_string(total / 2 + 2) + "."));
        EXPECT_THAT(lines.back(), HasSubstr("\tnewest\r"));
    }
}

TEST_F(LoggerTest, TrimLeavesSmallAndMissingFilesAlone) {
    // A missing file is not created.
    TLogger::TrimLogFile(logger_.LogFileName, 10);
    EXPECT_FALSE(fs::exists(logger_.LogFileName));
    std::ofstream(logger_.LogFileName, std::ios::binary) << "a\r\nb\r\n";
    // A six-byte file at limit 6 is left alone, because trimming starts only once the size is
    // above the limit.
    TLogger::TrimLogFile(logger_.LogFileName, 6);
    EXPECT_EQ(readFile(logger_.LogFileName), "a\r\nb\r\n");
    TLogger::TrimLogFile(logger_.LogFileName, 5);
    EXPECT_EQ(readFile(logger_.LogFileName), "");  // 2 lines: Trunc(2 / 2) + 1 go
}

TEST_F(LoggerTest, AFileThatCannotBeWrittenNeverReachesTheCaller) {
    logger_.LogFileName = platform::tempFolder() + "/no such folder/test.log";
    logger_.Log("lost", dlStandard, ecError);
    EXPECT_EQ(logger_.LogMsg, "lost");
    // Failing to open the file is reported as a second debug line rather than as an error to the
    // caller.
    ASSERT_EQ(debugLines_.size(), 2u);
    EXPECT_THAT(debugLines_[0], HasSubstr(" - lost"));
    EXPECT_THAT(debugLines_[1], HasSubstr("no such folder/test.log: cannot be opened"));
}

TEST_F(LoggerTest, LinesOfSeveralThreadsNeverInterleave) {
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread uses its own logger on the shared file, so whatever keeps lines whole must
        // hold across separate instances.
        threads.emplace_back([this, t] {
            TLogger logger;
            logger.LogFileName = logger_.LogFileName;
            for (int n = 0; n < kLines; ++n)
                logger.Log("thread " + std::to_string(t), dlStandard, ecInfo);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const auto lines = fileLines(logger_.LogFileName);
    ASSERT_EQ(lines.size(), 1u + kThreads * kLines);
    // A single creation line in total, with every other line whole, shows that neither the
    // creation nor the writes interleave.
    const std::regex line(kStamp + "\t1\t(Log file created|thread [0-3])\r");
    for (const std::string& text : lines)
        EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST_F(LoggerTest, TraceGoesToTheDebugOutputOnly) {
    TLogger::Trace("traced");
    ASSERT_EQ(debugLines_.size(), 1u);
    EXPECT_THAT(debugLines_[0], MatchesRegex(R"([0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} ThId: [0-9]+ - traced)"));
    // Trace writes nothing to the log file.
    EXPECT_FALSE(fs::exists(logger_.LogFileName));
}

}  // namespace
}  // namespace tw
