/*
 * Exercises ReadMeasureRecord and WriteMeasureRecord on real files in a folder that is emptied and
 * recreated before each test. Each test writes or plants content at the customiser file's path,
 * calls the pair, and checks the result code, the error text and the raw bytes on disk. This shows
 * that a refused read or write leaves both the caller's record and the file unchanged.
 */
#include "console/health/core/workstation_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "console/health/core/tests/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::readBytes;
using testing::writeBytes;

const TMeasureRecord kFixture = testing::kFittingRecord;
using testing::bytesOf;

// Gives each test its own empty data folder, with path_ set to the record file inside it.
class RecordFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / "data";
        // Removing first drops whatever an earlier test left, including a folder planted where the
        // file goes.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = (folder_ / kCustomiserFileName).string();
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(RecordFileTest, WrittenRecordIsSixteenBytesAndReadsBack) {
    std::string error;
    ASSERT_TRUE(WriteMeasureRecord(path_, kFixture, &error)) << error;
    EXPECT_EQ(readBytes(path_), bytesOf(kFixture));
    TMeasureRecord read{};
    EXPECT_EQ(ReadMeasureRecord(path_, read, &error), TRecordRead::Loaded);
    EXPECT_EQ(read, kFixture);

    // Overwriting an existing 16-byte record must succeed and leave only the record file in the
    // folder, so nothing written on the way is left beside it.
    TMeasureRecord next = kFixture;
    next[RecordByteOf(TMeasure::PanHeight)] = 255;
    ASSERT_TRUE(WriteMeasureRecord(path_, next, &error)) << error;
    EXPECT_EQ(readBytes(path_), bytesOf(next));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary left";
}

TEST_F(RecordFileTest, MissingFileLeavesTheRecordAsItWas) {
    TMeasureRecord record = kFixture;
    std::string error;
    EXPECT_EQ(ReadMeasureRecord(path_, record, &error), TRecordRead::Missing);
    EXPECT_EQ(record, kFixture);
    // No message is set for a missing file, so error keeps its empty start.
    EXPECT_EQ(error, "");
}

TEST_F(RecordFileTest, FileOfAnotherLengthIsRefusedAndNeverReplaced) {
    struct Case {
        const char* name;
        std::string content;
        const char* told;
    };
    // Empty and 15-byte files fail the length check after reading. For 17 and 32 bytes the read
    // limited to 16 must report EFBIG, which gives the "longer than" message.
    const std::vector<Case> cases = {
        {"empty", "", "is 0 bytes long"},
        {"short", bytesOf(kFixture).substr(0, 15), "is 15 bytes long"},
        {"long", bytesOf(kFixture) + "x", "is longer than 16 bytes"},
        {"two records", bytesOf(kFixture) + bytesOf(kFixture), "is longer than 16 bytes"},
    };
    for (const Case& c : cases) {
        writeBytes(path_, c.content);
        TMeasureRecord record{};
        std::string error;
        EXPECT_EQ(ReadMeasureRecord(path_, record, &error), TRecordRead::Refused) << c.name;
        EXPECT_EQ(record, TMeasureRecord{}) << c.name;
        EXPECT_THAT(error, HasSubstr(path_)) << c.name;
        EXPECT_THAT(error, HasSubstr(c.told)) << c.name;

        // Cleared so that the write's own message is checked, not the one left by the read.
        error.clear();
        EXPECT_FALSE(WriteMeasureRecord(path_, kFixture, &error)) << c.name;
        EXPECT_THAT(error, HasSubstr(path_)) << c.name;
        EXPECT_EQ(readBytes(path_), c.content) << c.name;
    }
}

TEST_F(RecordFileTest, FolderInThePlaceOfTheFileIsRefused) {
    fs::create_directory(path_);
    TMeasureRecord record{};
    std::string error;
    EXPECT_EQ(ReadMeasureRecord(path_, record, &error), TRecordRead::Refused);
    EXPECT_THAT(error, HasSubstr(path_));
    EXPECT_FALSE(WriteMeasureRecord(path_, kFixture, &error));
    EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(RecordFileTest, MissingDataFolderFailsWithTheFileNamed) {
    const std::string path = (folder_ / "gone" / kCustomiserFileName).string();
    std::string error;
    EXPECT_FALSE(WriteMeasureRecord(path, kFixture, &error));
    EXPECT_THAT(error, HasSubstr(path));
    EXPECT_FALSE(fs::exists(folder_ / "gone"));
}

TEST_F(RecordFileTest, UnwritableFolderFailsWithTheFileNamedAndKeepsTheOldRecord) {
    std::string error;
    ASSERT_TRUE(WriteMeasureRecord(path_, kFixture, &error)) << error;
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    // Where the folder stays writable despite its permissions, as for a user with rights over
    // every file, the write cannot be made to fail, so the test is skipped.
    if (access(folder_.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights to write anywhere";
    TMeasureRecord next = kFixture;
    next[rbUnit] = 0;
    EXPECT_FALSE(WriteMeasureRecord(path_, next, &error));
    EXPECT_THAT(error, HasSubstr(path_));
    // Write permission is restored so that the next SetUp can remove the folder's contents.
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(readBytes(path_), bytesOf(kFixture));
}

}  // namespace
}  // namespace tw
