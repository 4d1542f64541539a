// Load and calculate times of the break analysis over a realistic month, the
// largest real month (one event a minute) and a million-record file, the parse
// rate of the loader, and what one appended break event costs the agent.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "breaklog/break_log_writer.h"
#include "breaklog/testing/breaklog_generator.h"
#include "console/analysis/break_analysis.h"
#include "lib/files.h"

namespace tw {
namespace {

constexpr int kYear = 2024;
constexpr int kMonth = 3;  // 31 days: 44,640 minutes

class NoPage : public BreakAnalysisForm, public BreakChartSink, public BreakGridSink {
  public:
    int Mode() const override { return amMonth; }
    TDateTime SelectedDate() const override { return *TryEncodeDate(kYear, kMonth, 15); }
    BreakChartSink& Chart() override { return *this; }
    BreakGridSink& Grid() override { return *this; }
    void ClearSeries(int) override {}
    void AddPoint(int, double, const std::string&) override {}
    void SetRowCount(int) override {}
    void SetCell(int, int, const std::string&) override {}
    void SetFixedRows(int, int) override {}
};

// The logs (some 30 MB) live in a folder of their own, removed at the end.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = GetTempFolder() + "analysis-bench.XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("analysis_bench: mkdtemp");
            std::abort();
        }
        path_ = AddTrailingBackslash(pattern);
    }
    ~BenchFolder() { DeleteTree(path_, true); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

std::string benchFolder() {
    static const BenchFolder folder;
    return folder.Path();
}

std::vector<BreakEvent> generate(BreakLogPattern pattern, int64_t records) {
    BreakLogPlan plan;
    plan.Year = kYear;
    plan.Month = kMonth;
    plan.Pattern = pattern;
    plan.Records = records;
    return GenerateBreakMonth(plan);
}

void save(const std::string& path, const std::vector<BreakEvent>& events) {
    std::string error;
    if (!SaveBreakLog(path, events, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
}

std::string logPath(const std::string& folder) {
    return MonthFileName(folder, *TryEncodeDate(kYear, kMonth, 1), Now());
}

// A data folder holding the month's log, made once per kind.
std::string dataFolder(BreakLogPattern pattern, int64_t records) {
    const std::string folder =
        benchFolder() + std::to_string(static_cast<int>(pattern)) + "-" + std::to_string(records) + "/";
    if (!DirExists(folder)) {
        ForceDirs(folder);
        save(logPath(folder), generate(pattern, records));
    }
    return folder;
}

int64_t fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

void loadAndCalculate(benchmark::State& state, BreakLogPattern pattern, int64_t records) {
    const std::string folder = dataFolder(pattern, records);
    NoPage page;
    TBreakAnal anal(page, [&folder] { return folder; });
    for (auto _ : state) {
        if (!anal.Calculate()) state.SkipWithError(anal.LastError().c_str());
        benchmark::DoNotOptimize(anal.DayTable().Records().data());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(logPath(folder)));
}

void loadOnly(benchmark::State& state, BreakLogPattern pattern, int64_t records) {
    const std::string path = logPath(dataFolder(pattern, records));
    // One table reloaded, as the analysis does: the rate of the parser, not of the
    // allocator fetching fresh pages.
    TClusterList table;
    for (auto _ : state) {
        if (!table.LoadFromFile(path)) state.SkipWithError(table.LastError().Message.c_str());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    state.counters["records"] = static_cast<double>(table.RecordCount());
}

// What one break event costs the agent when the current log already holds a month.
void appendOne(benchmark::State& state, BreakLogPattern pattern) {
    const std::string folder = benchFolder() + "append-" + std::to_string(static_cast<int>(pattern)) + "/";
    ForceDirs(folder);
    const TDateTime now = *TryEncodeDate(kYear, kMonth, 31) + 0.5;
    const std::vector<BreakEvent> month = generate(pattern, 0);
    save(MonthFileName(folder, now, now), month);
    BreakLogWriter writer([&folder] { return folder; }, [now] { return now; });
    BreakEvent event;
    event.When = now;
    for (auto _ : state) {
        if (!writer.Append(event)) state.SkipWithError(writer.LastError().c_str());
    }
    state.counters["records"] = static_cast<double>(month.size());
}

BENCHMARK_CAPTURE(loadAndCalculate, realistic_month, BreakLogPattern::Working, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadAndCalculate, every_minute_month, BreakLogPattern::EveryMinute, 0)
    ->Unit(benchmark::kMillisecond);
// Enough runs that the million-record figures are the steady ones, not the first
// load's page faults.
BENCHMARK_CAPTURE(loadAndCalculate, million_records, BreakLogPattern::Count, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(loadOnly, realistic_month, BreakLogPattern::Working, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadOnly, every_minute_month, BreakLogPattern::EveryMinute, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadOnly, million_records, BreakLogPattern::Count, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(appendOne, realistic_month, BreakLogPattern::Working)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(appendOne, every_minute_month, BreakLogPattern::EveryMinute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
