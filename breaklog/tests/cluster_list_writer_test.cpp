/*
 * Tests writing table files and appending to them. SaveClusterListFile output is loaded back
 * through TClusterList::LoadFromFile to check that every property and record survives the round
 * trip, and the raw bytes are searched to check which default values are left out.
 * ClusterListAppender starts a file with EncodeClusterListHeader and then adds records to it. It
 * refuses to touch a file that does not load or that holds other fields, keeps the file's
 * permissions and reports path-qualified errors. A forked writer killed at random moments checks
 * that the log always loads and that a concurrent reader never sees the record count drop.
 */
#include "breaklog/cluster_list_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "breaklog/cluster_list.h"
#include "breaklog/file_io.h"
#include "breaklog/tests/table_file_bytes.h"
#include "lib/files.h"

namespace tw {
namespace {

std::string readAll(const std::string& path) {
    std::string error;
    // Returns the bytes, or "<error>" when the read fails, so a failure shows up in the comparison
    // instead of as an empty string.
    return ReadFileBytes(path, error).value_or("<" + error + ">");
}

void writeRaw(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, before the next line
    // reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TableWriter, EveryPropertyComesBackAsWritten) {
    TClusterItems fields;
    TClusterItem& plain = fields.Add();
    plain.FieldName = "Plain";
    TClusterItem& full = fields.Add();
    full.FieldName = "Full";
    full.Caption = "Full field";
    full.SetDataType(ftFloat);
    full.Required = true;
    full.Size = 300;
    full.IsKey = true;
    full.Visible = false;
    full.ReadOnly = true;
    full.Kind = ckCalculated;
    full.Alignment = taCenter;
    // 70000 does not fit in 16 bits, so reading it back checks the width is not cut short.
    full.SetDisplayWidth(70000);
    full.DisplayFormat = "0.00";
    // A negative size is kept as given, and the integer type makes the alignment right-justified.
    TClusterItem& same = fields.AddFieldDef("Same", ftInteger, -5, false, false);
    same.Caption = "Same";
    const std::string longRecord(400, 'x');
    const std::string path = GetTempFolder() + "table.HLV";
    std::string error;
    ASSERT_TRUE(SaveClusterListFile(path, "Set", fields, {"a|1.5|2|", longRecord}, error)) << error;

    TClusterList table;
    ASSERT_TRUE(table.LoadFromFile(path)) << table.LastError().Message;
    EXPECT_EQ(table.DataSetID, "Set");
    ASSERT_EQ(table.FieldCount(), 3);
    const TClusterItem& read = table.FieldDefs()[1];
    EXPECT_EQ(read.FieldName, "Full");
    EXPECT_EQ(read.Caption, "Full field");
    EXPECT_EQ(read.DataType(), ftFloat);
    EXPECT_TRUE(read.Required);
    EXPECT_EQ(read.Size, 300);
    EXPECT_TRUE(read.IsKey);
    EXPECT_FALSE(read.Visible);
    EXPECT_TRUE(read.ReadOnly);
    EXPECT_EQ(read.Kind, ckCalculated);
    EXPECT_EQ(read.Alignment, taCenter);
    EXPECT_EQ(read.DisplayWidth(), 70000);
    EXPECT_EQ(read.FieldIndex, 1);
    EXPECT_EQ(read.DisplayFormat, "0.00");
    EXPECT_EQ(table.FieldDefs()[2].Size, -5);
    EXPECT_EQ(table.FieldDefs()[2].Alignment, taRightJustify);
    EXPECT_EQ(table.FieldDefs()[2].FieldIndex, 2);
    EXPECT_EQ(table.Records(), (std::vector<std::string>{"a|1.5|2|", longRecord}));

    // Defaults are not written: the plain item is its name and its column only,
    // and a caption equal to the name is left out.
    const std::string bytes = readAll(path);
    // The plain item's name is followed directly by its FieldIndex, so no other property was
    // written between them.
    EXPECT_NE(bytes.find(testing::bytes({1, 9}) + "FieldName" + testing::shortString("Plain") +
                         testing::name("FieldIndex") + testing::bytes({2, 0, 0})),
              std::string::npos);
    // Caption equals FieldName here, so no caption entry may appear in the bytes.
    EXPECT_EQ(bytes.find("Caption" + testing::shortString("Same")), std::string::npos);
    // A 400-character record is written as byte 12 and a four-byte little-endian length: 0x0190 is
    // 400, sent as 0x90 0x01 0 0.
    EXPECT_NE(bytes.find(testing::bytes({12, 0x90, 0x01, 0, 0}) + longRecord), std::string::npos);
}

class AppenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fields.AddFieldDef("Year", ftInteger, 0, false, false);
        fields.AddFieldDef("Kind", ftString, 2, false, false);
    }
    // Returns the loaded records, or a single element holding the load error, so a failed load
    // prints its message in the comparison.
    std::vector<std::string> loaded() {
        TClusterList table;
        return table.LoadFromFile(path) ? table.Records()
                                        : std::vector<std::string>{table.LastError().Message};
    }

    TClusterItems fields;
    const std::string path = GetTempFolder() + "log.HLV";
};

TEST_F(AppenderTest, StartsTheFileThenAddsToIt) {
    ClusterListAppender appender(path, "Log", fields);
    ASSERT_TRUE(appender.Append({"2024|MP|"})) << appender.LastError();
    ASSERT_TRUE(appender.Append({"2024|EB|", "2025|MP|"})) << appender.LastError();
    EXPECT_EQ(loaded(), (std::vector<std::string>{"2024|MP|", "2024|EB|", "2025|MP|"}));
    // The file must begin with exactly the encoded header, which ties the appender and the encoder
    // to one layout.
    EXPECT_EQ(readAll(path).substr(0, EncodeClusterListHeader("Log", fields).size()),
              EncodeClusterListHeader("Log", fields));
}

TEST_F(AppenderTest, StartsAnEmptyFileAfresh) {
    // An existing zero-length file is treated like a missing one and gets a fresh header.
    writeRaw(path, "");
    ClusterListAppender appender(path, "Log", fields);
    ASSERT_TRUE(appender.Append({"2024|MP|"})) << appender.LastError();
    EXPECT_EQ(loaded(), std::vector<std::string>{"2024|MP|"});
}

TEST_F(AppenderTest, NeverTouchesAFileThatDoesNotLoadOrHoldsOtherFields) {
    // A valid header followed by a truncated record: the load fails, the append is refused and the
    // bytes stay as they were.
    const std::string damaged = EncodeClusterListHeader("Log", fields) + testing::bytes({6, 9}) + "2024";
    writeRaw(path, damaged);
    ClusterListAppender appender(path, "Log", fields);
    EXPECT_FALSE(appender.Append({"2024|MP|"}));
    EXPECT_EQ(appender.LastError(), path + ": Stream read error");
    EXPECT_EQ(readAll(path), damaged);

    TClusterItems other;
    // The same two fields in the other order count as other fields, so the appender refuses the
    // file.
    other.AddFieldDef("Kind", ftString, 0, false, false);
    other.AddFieldDef("Year", ftInteger, 0, false, false);
    const std::string foreign = EncodeClusterListHeader("Other", other);
    writeRaw(path, foreign);
    EXPECT_FALSE(appender.Append({"2024|MP|"}));
    EXPECT_EQ(appender.LastError(), path + ": the file holds other fields than Year, Kind");
    EXPECT_EQ(readAll(path), foreign);
}

TEST_F(AppenderTest, KeepsThePermissionsOfTheFile) {
    ClusterListAppender appender(path, "Log", fields);
    ASSERT_TRUE(appender.Append({"2024|MP|"}));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // A newly created file gets mode 0600. A mode set between appends, such as 0640, is kept by
    // the next append.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(appender.Append({"2024|MP|"}));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(AppenderTest, FailsCleanlyWhenItCannotWrite) {
    const std::string notAFolder = GetTempFolder() + "plain-file";
    writeRaw(notAFolder, "x");
    // The folder part of the path is a regular file, so the write must fail with an error that
    // names that file.
    ClusterListAppender appender(notAFolder + "/log.HLV", "Log", fields);
    EXPECT_FALSE(appender.Append({"2024|MP|"}));
    EXPECT_NE(appender.LastError().find(notAFolder), std::string::npos) << appender.LastError();
}

// A writer killed at any moment leaves a log that loads, and a reader running
// alongside never sees a half-written file.
TEST_F(AppenderTest, TheLogLoadsWhateverMomentTheWriterDies) {
    for (int round = 0; round < 5; ++round) {
        // The child appends in an endless loop. It leaves only through _exit(1) on a failed
        // append, or when it is killed.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ClusterListAppender appender(path, "Log", fields);
            for (;;) {
                if (!appender.Append({"2024|MP|"})) {
                    // _exit skips atexit handlers and stdio flushing, so the child does not run
                    // the test framework's shutdown a second time.
                    std::fprintf(stderr, "append failed: %s\n", appender.LastError().c_str());
                    ::_exit(1);
                }
            }
        }
        size_t lastCount = 0;
        // Read alongside for a while, and at least until the first append has landed.
        const auto start = std::chrono::steady_clock::now();
        // Each round waits 15 ms longer before killing, so the kill lands at a different point of
        // a write. The 30-second limit stops the loop if the first append never lands.
        const auto until = start + std::chrono::milliseconds(40 + 15 * round);
        const auto giveUp = start + std::chrono::seconds(30);
        while ((std::chrono::steady_clock::now() < until || lastCount == 0) &&
               std::chrono::steady_clock::now() < giveUp) {
            TClusterList table;
            if (!table.LoadFromFile(path)) {
                // Only before the very first write is there no file.
                ASSERT_EQ(lastCount, 0u) << table.LastError().Message;
                ASSERT_NE(table.LastError().Message.find("No such file"), std::string::npos);
                continue;
            }
            // Record counts may only grow between loads, so a reader never sees a partly written
            // state.
            ASSERT_GE(table.Records().size(), lastCount);
            lastCount = table.Records().size();
        }
        ::kill(child, SIGKILL);
        int status = 0;
        pid_t waited = 0;
        // waitpid is retried when a signal interrupts it, so the reap is not lost.
        do {
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
        ASSERT_EQ(waited, child) << std::strerror(errno);
        // Death by signal proves the child was still appending when killed and did not stop on an
        // error.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        TClusterList table;
        // After a kill at any point the file still loads, with at least as many records as the
        // reader last saw.
        ASSERT_TRUE(table.LoadFromFile(path)) << table.LastError().Message;
        EXPECT_GE(table.Records().size(), lastCount);
    }
}

}  // namespace
}  // namespace tw
