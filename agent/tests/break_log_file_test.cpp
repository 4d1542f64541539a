// The agent's break log: written on a thread of its own, never in the agent's way.
#include "agent/core/break_log_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "breaklog/cluster_list.h"
#include "lib/files.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

TDateTime at(int y, int m, int d, int h) {
    return ComposeDateTime(*TryEncodeDate(y, m, d), *TryEncodeTime(h, 0, 0, 0));
}

BreakEvent event(int hour) {
    BreakEvent e;
    e.When = at(2024, 4, 29, hour);
    e.NaturalBreak = true;
    return e;
}

class BreakLogFileTest : public ::testing::Test {
  protected:
    std::vector<std::string> records() const {
        TClusterList table;
        if (!table.LoadFromFile(folder + "CurrentMonthBreaks.HLV")) return {table.LastError().Message};
        return table.Records();
    }
    Clock clock() const {
        return [] { return at(2024, 4, 29, 18); };
    }

    std::string folder = GetTempFolder() + "data/";
};

TEST_F(BreakLogFileTest, TheAgentNeverWaitsForTheDiskAndTheEndWritesWhatIsHeld) {
    // The data folder is slow to come: the writer waits for it, the agent does not.
    std::mutex mutex;
    std::condition_variable opened;
    bool slow = true;
    int asked = 0;
    auto log = std::make_unique<BreakLogFile>(
        [&] {
            std::unique_lock lock(mutex);
            ++asked;
            opened.notify_all();
            opened.wait(lock, [&] { return !slow; });
            return folder;
        },
        clock());
    log->logBreak(event(9));
    {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return asked > 0; });  // the writer is stuck now
    }
    for (int hour = 10; hour < 13; ++hour)
        log->logBreak(event(hour));
    log->monthChanged();
    EXPECT_EQ(log->pending(), 4u);
    {
        std::lock_guard lock(mutex);
        slow = false;
    }
    opened.notify_all();
    log.reset();  // at once: the end writes every record held
    EXPECT_EQ(records(), (std::vector<std::string>{"2024|4|29|9|MP|0|0|1|", "2024|4|29|10|MP|0|0|1|",
                                                   "2024|4|29|11|MP|0|0|1|", "2024|4|29|12|MP|0|0|1|"}));
}

TEST_F(BreakLogFileTest, ADamagedLogIsToldOnce) {
    ForceDirs(folder);
    std::ofstream(folder + "CurrentMonthBreaks.HLV", std::ios::binary) << "RQCL damaged";
    BreakLogFile log([this] { return folder; }, clock());
    EXPECT_EQ(log.notice(), "");
    log.checkNow();
    const auto notice = log.takeNotice();
    ASSERT_TRUE(notice);
    EXPECT_THAT(*notice, HasSubstr("moved aside as CurrentMonthBreaks-damaged-20240429-180000.HLV"));
    EXPECT_FALSE(log.takeNotice());
    EXPECT_EQ(log.notice(), *notice);  // still there for the tray's tooltip

    log.logBreak(event(9));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(records(), std::vector<std::string>{"2024|4|29|9|MP|0|0|1|"});
    EXPECT_FALSE(log.takeNotice());
}

TEST_F(BreakLogFileTest, ARecordThatCannotBeWrittenIsKeptAndWrittenLater) {
    // A file where the data folder belongs: nothing can be written until it goes.
    std::ofstream(GetTempFolder() + "data") << "in the way";
    BreakLogFile log([this] { return folder; }, clock());
    log.logBreak(event(9));
    EXPECT_FALSE(log.flush());
    EXPECT_EQ(log.pending(), 1u);

    std::filesystem::remove(GetTempFolder() + "data");
    log.logBreak(event(10));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(records(), (std::vector<std::string>{"2024|4|29|9|MP|0|0|1|", "2024|4|29|10|MP|0|0|1|"}));
}

}  // namespace
}  // namespace tw
