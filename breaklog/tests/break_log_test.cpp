/*
 * Tests month file naming, record text and BreakLogWriter. The writer appends to the current
 * month's log, rolls an earlier month's log over to its dated name, and moves unreadable or
 * oversized logs aside under a timestamped name while telling the person once. The fixture hands
 * the writer lambdas that read folder and now on every call, so a test moves the clock by
 * assigning now between calls. Records are checked by loading the written files back through
 * TClusterList.
 */
#include "breaklog/break_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "breaklog/break_log_writer.h"
#include "breaklog/cluster_list.h"
#include "breaklog/cluster_list_writer.h"
#include "breaklog/file_io.h"
#include "lib/files.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

// Dereferences both optionals unchecked, so callers pass only valid dates and times.
TDateTime at(int y, int m, int d, int h = 0, int n = 0) {
    return ComposeDateTime(*TryEncodeDate(y, m, d), *TryEncodeTime(h, n, 0, 0));
}

// Only a date in now's own month and year gets the current name: May 2023 is not May 2024. A
// folder without a trailing slash gains one.
TEST(MonthFileName, TheCurrentMonthHasItsOwnName) {
    const TDateTime now = at(2024, 5, 10, 9);
    EXPECT_EQ(MonthFileName("/data/", at(2024, 5, 31, 23), now), "/data/CurrentMonthBreaks.HLV");
    EXPECT_EQ(MonthFileName("/data/", at(2024, 3, 1), now), "/data/MonthBreaks202403.HLV");
    EXPECT_EQ(MonthFileName("/data", at(2023, 12, 1), now), "/data/MonthBreaks202312.HLV");
    EXPECT_EQ(MonthFileName("/data/", at(2023, 5, 10), now), "/data/MonthBreaks202305.HLV");
}

TEST(BreakLogRecord, WritesTheFieldsInColumnOrder) {
    BreakEvent event;
    event.When = at(2024, 3, 5, 14, 59);
    event.Displayed = true;
    // Minute 59 is dropped, since only the hour is written. The kind is MP or EB by MicroPause,
    // and the three flags follow as 1 or 0.
    EXPECT_EQ(BreakLogRecord(event), "2024|3|5|14|MP|1|0|0|");
    event.MicroPause = false;
    event.Displayed = false;
    event.Ignored = true;
    event.NaturalBreak = true;
    EXPECT_EQ(BreakLogRecord(event), "2024|3|5|14|EB|0|1|1|");
}

class BreakLogWriterTest : public ::testing::Test {
  protected:
    // The lambdas capture this, not copies, so a later change to now or folder is seen by a writer
    // built earlier.
    BreakLogWriter writer() {
        return BreakLogWriter([this] { return folder; }, [this] { return now; });
    }
    // When loading fails, the single element is the error message, so a failed comparison prints
    // why.
    std::vector<std::string> records(const std::string& name) {
        TClusterList table;
        if (!table.LoadFromFile(folder + name)) return {table.LastError().Message};
        return table.Records();
    }
    static BreakEvent event(TDateTime when, bool microPause = true) {
        BreakEvent e;
        e.When = when;
        e.MicroPause = microPause;
        e.Displayed = true;
        return e;
    }

    std::string folder = GetTempFolder() + "HLVN/data/";
    // The moved-aside names below carry this moment as 20240429-100000.
    TDateTime now = at(2024, 4, 29, 10);
};

TEST_F(BreakLogWriterTest, CreatesTheFolderAndTheCurrentLog) {
    BreakLogWriter log = writer();
    // The first append creates the folder and the current log.
    ASSERT_TRUE(log.Append(event(at(2024, 4, 29, 9)))) << log.LastError();
    ASSERT_TRUE(log.Append(event(at(2024, 4, 29, 10), false))) << log.LastError();
    EXPECT_EQ(records("CurrentMonthBreaks.HLV"),
              (std::vector<std::string>{"2024|4|29|9|MP|1|0|0|", "2024|4|29|10|EB|1|0|0|"}));
    TClusterList table;
    ASSERT_TRUE(table.LoadFromFile(folder + "CurrentMonthBreaks.HLV"));
    EXPECT_EQ(table.DataSetID, "MonthlyBreakLog");
    // Eight fields, one for each value in a record.
    EXPECT_EQ(table.FieldCount(), 8);
}

TEST_F(BreakLogWriterTest, ANewMonthMovesTheOldLogToItsName) {
    BreakLogWriter log = writer();
    ASSERT_TRUE(log.Append(event(at(2024, 4, 30, 23))));
    // The clock passes midnight into May while the current log still holds April.
    now = at(2024, 5, 1, 0, 5);
    // A late event of April goes to April's file, and May starts a new current log.
    ASSERT_TRUE(log.Append({event(at(2024, 4, 30, 23, 59)), event(at(2024, 5, 1, 0, 4))})) << log.LastError();
    // Both April events land in April's file, shown as hour 23 since minutes are dropped. The
    // earlier one comes from the moved current log and the later one is appended after it.
    EXPECT_EQ(records("MonthBreaks202404.HLV"),
              (std::vector<std::string>{"2024|4|30|23|MP|1|0|0|", "2024|4|30|23|MP|1|0|0|"}));
    EXPECT_EQ(records("CurrentMonthBreaks.HLV"), std::vector<std::string>{"2024|5|1|0|MP|1|0|0|"});
}

TEST_F(BreakLogWriterTest, RollOverMovesTheOldLogBeforeAnyAppend) {
    BreakLogWriter log = writer();
    ASSERT_TRUE(log.Append(event(at(2024, 4, 30, 23))));
    // Still April: nothing moves.
    ASSERT_TRUE(log.RollOver());
    EXPECT_EQ(records("CurrentMonthBreaks.HLV"), std::vector<std::string>{"2024|4|30|23|MP|1|0|0|"});
    now = at(2024, 5, 1, 0, 0);
    ASSERT_TRUE(log.RollOver()) << log.LastError();
    EXPECT_EQ(records("MonthBreaks202404.HLV"), std::vector<std::string>{"2024|4|30|23|MP|1|0|0|"});
    // After the move no current log exists until the next append creates one.
    EXPECT_FALSE(std::ifstream(folder + "CurrentMonthBreaks.HLV").good());
    // Without a log there is nothing to move.
    EXPECT_TRUE(writer().RollOver());
}

TEST_F(BreakLogWriterTest, AnotherWriterAlsoMovesAStaleLog) {
    // The writer is a temporary, so the stale log is found by the next writer from the file alone,
    // not from any state kept in a writer.
    ASSERT_TRUE(writer().Append(event(at(2024, 4, 2, 9))));
    now = at(2024, 6, 3, 8);
    // April's file already exists (say, restored from a backup): the stale records join it.
    ForceDirs(folder);
    std::string error;
    ASSERT_TRUE(SaveBreakLog(folder + "MonthBreaks202404.HLV", {event(at(2024, 4, 1, 8))}, error));
    BreakLogWriter log = writer();
    ASSERT_TRUE(log.Append(event(at(2024, 6, 3, 8)))) << log.LastError();
    // The existing April record stays first and the stale one is appended after it: the files
    // merge rather than one replacing the other.
    EXPECT_EQ(records("MonthBreaks202404.HLV"),
              (std::vector<std::string>{"2024|4|1|8|MP|1|0|0|", "2024|4|2|9|MP|1|0|0|"}));
    EXPECT_EQ(records("CurrentMonthBreaks.HLV"), std::vector<std::string>{"2024|6|3|8|MP|1|0|0|"});
}

// A log that is no log of ours is kept, byte for byte, under a dated name beside
// it, and the records go into a new log; the person is told once.
TEST_F(BreakLogWriterTest, MovesADamagedLogAsideAndStartsANewOne) {
    ForceDirs(folder);
    std::string sound;
    // A sound log is written, then read back as raw bytes to build the cut-short case.
    ASSERT_TRUE(SaveBreakLog(folder + "sound.HLV", {event(at(2024, 4, 1, 8))}, sound)) << sound;
    std::string error;
    sound = *ReadFileBytes(folder + "sound.HLV", error);
    TClusterItems otherFields;
    otherFields.AddFieldDef("Name", ftString, 20, false, false);
    std::string otherTable;
    // A valid table whose only field is Name, so its records carry no Year and Month.
    ASSERT_TRUE(SaveClusterListFile(folder + "other.HLV", "Other", otherFields, {"x|"}, error)) << error;
    otherTable = *ReadFileBytes(folder + "other.HLV", error);

    const struct {
        const char* name;
        std::string content;
        const char* problem;
    } cases[] = {
        {"cut short by 3 bytes", sound.substr(0, sound.size() - 3), "Stream read error"},
        {"not a table file", "not a table file", "Invalid property value"},
        {"other fields", otherTable, "its first record has no valid Year and Month"},
    };
    // Each case starts from an emptied folder, so the dated aside name is always free.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        ForceDirs(folder);
        const std::string current = folder + "CurrentMonthBreaks.HLV";
        // Raw bytes are written straight over the current log, bypassing any writer.
        std::ofstream(current, std::ios::binary) << c.content;
        std::vector<std::string> notices;
        BreakLogWriter log([this] { return folder; }, [this] { return now; },
                           [&](const std::string& text) { notices.push_back(text); });

        ASSERT_TRUE(log.Append(event(at(2024, 4, 29, 9)))) << log.LastError();
        EXPECT_EQ(records("CurrentMonthBreaks.HLV"), std::vector<std::string>{"2024|4|29|9|MP|1|0|0|"});
        // The aside name is the log's base name, "-damaged-", then now as YYYYMMDD-HHMMSS.
        const std::string aside = folder + "CurrentMonthBreaks-damaged-20240429-100000.HLV";
        // value_or puts the read error in angle brackets, so a missing aside file shows why.
        EXPECT_EQ(ReadFileBytes(aside, error).value_or("<" + error + ">"), c.content);
        // One notice that names the path, the load problem and the new name.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_THAT(notices[0], HasSubstr(current));
        EXPECT_THAT(notices[0], HasSubstr(c.problem));
        EXPECT_THAT(notices[0], HasSubstr("moved aside as CurrentMonthBreaks-damaged-20240429-100000.HLV"));

        // The new log is sound: the next record joins it without a word.
        ASSERT_TRUE(log.Append(event(at(2024, 4, 29, 10))));
        EXPECT_EQ(records("CurrentMonthBreaks.HLV").size(), 2u);
        EXPECT_EQ(notices.size(), 1u);
    }
}

// The file is one byte over kMaxTableFileBytes. The notice's 65 comes from the rounding up in the
// megabytes helper.
TEST_F(BreakLogWriterTest, ALogTooLargeToBeOursIsMovedAsideUnread) {
    ForceDirs(folder);
    const std::string current = folder + "CurrentMonthBreaks.HLV";
    std::ofstream(current, std::ios::binary) << "RQCL";
    std::filesystem::resize_file(current, kMaxTableFileBytes + 1);  // sparse: costs no disk
    std::vector<std::string> notices;
    BreakLogWriter log([this] { return folder; }, [this] { return now; },
                       [&](const std::string& text) { notices.push_back(text); });
    // The check at the start of a month finds it, before any record comes.
    ASSERT_TRUE(log.RollOver()) << log.LastError();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr("it holds 65 MB, more than a table file may (64 MB)"));
    // The aside file keeps its full size: it was renamed, not read and rewritten.
    EXPECT_EQ(std::filesystem::file_size(folder + "CurrentMonthBreaks-damaged-20240429-100000.HLV"),
              kMaxTableFileBytes + 1);
    EXPECT_FALSE(std::filesystem::exists(current));
    ASSERT_TRUE(log.Append(event(at(2024, 4, 29, 9))));
    EXPECT_EQ(records("CurrentMonthBreaks.HLV"), std::vector<std::string>{"2024|4|29|9|MP|1|0|0|"});
}

// A taken aside name is never overwritten; the next candidate adds "-2" before the extension.
TEST_F(BreakLogWriterTest, AMovedAsideLogNeverReplacesAnother) {
    ForceDirs(folder);
    const std::string taken = folder + "CurrentMonthBreaks-damaged-20240429-100000.HLV";
    std::ofstream(taken, std::ios::binary) << "the first damaged log";
    std::ofstream(folder + "CurrentMonthBreaks.HLV", std::ios::binary) << "the second";
    BreakLogWriter log = writer();
    ASSERT_TRUE(log.Append(event(at(2024, 4, 29, 9)))) << log.LastError();
    std::string error;
    EXPECT_EQ(ReadFileBytes(taken, error), "the first damaged log");
    EXPECT_EQ(ReadFileBytes(folder + "CurrentMonthBreaks-damaged-20240429-100000-2.HLV", error),
              "the second");
}

TEST_F(BreakLogWriterTest, ADamagedLogThatCannotBeMovedAsideIsKeptAndNoRecordIsWritten) {
    ForceDirs(folder);
    const std::string current = folder + "CurrentMonthBreaks.HLV";
    std::ofstream(current, std::ios::binary) << "damaged";
    // Every name it could be moved aside under is taken.
    std::ofstream(folder + "CurrentMonthBreaks-damaged-20240429-100000.HLV") << "taken";
    // With the plain name, the loop takes suffixes 2 through 100, so every candidate tried is
    // occupied.
    for (int attempt = 2; attempt <= 100; ++attempt)
        std::ofstream(folder + "CurrentMonthBreaks-damaged-20240429-100000-" + std::to_string(attempt) +
                      ".HLV")
            << "taken";
    std::vector<std::string> notices;
    BreakLogWriter log([this] { return folder; }, [this] { return now; },
                       [&](const std::string& text) { notices.push_back(text); });

    // Append fails rather than writing the record anywhere, and the error quotes the current log's
    // path.
    EXPECT_FALSE(log.Append(event(at(2024, 4, 29, 9))));
    EXPECT_THAT(log.LastError(), HasSubstr("\"" + current + "\" could not be moved aside"));
    std::string error;
    EXPECT_EQ(ReadFileBytes(current, error), "damaged");
    // No notice is sent, since nothing was moved.
    EXPECT_TRUE(notices.empty());
}

TEST_F(BreakLogWriterTest, AnEarlierMonthsDamagedLogIsMovedAsideToo) {
    ASSERT_TRUE(writer().Append(event(at(2024, 4, 2, 9))));
    // April's file is overwritten with bytes that cannot load while the April events are still in
    // the current log.
    std::ofstream(folder + "MonthBreaks202404.HLV", std::ios::binary) << "damaged";
    now = at(2024, 5, 3, 8);
    BreakLogWriter log = writer();
    // Rolling the April log over finds its destination damaged, moves that file aside under May's
    // timestamp, and writes April's records into a fresh MonthBreaks202404.
    ASSERT_TRUE(log.Append(event(at(2024, 5, 3, 8)))) << log.LastError();
    EXPECT_EQ(records("MonthBreaks202404.HLV"), std::vector<std::string>{"2024|4|2|9|MP|1|0|0|"});
    std::string error;
    EXPECT_EQ(ReadFileBytes(folder + "MonthBreaks202404-damaged-20240503-080000.HLV", error), "damaged");
}

TEST_F(BreakLogWriterTest, NeedsADataFolder) {
    // An empty folder string makes every append fail with a fixed message.
    BreakLogWriter log([] { return std::string(); }, [this] { return now; });
    EXPECT_FALSE(log.Append(event(now)));
    EXPECT_EQ(log.LastError(), "The break logs have no data folder");
}

}  // namespace
}  // namespace tw
