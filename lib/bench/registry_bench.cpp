// Registry speed on a user hive of 1,000 values: one value read, one value
// written, and writes per second with four programs writing at once (every write
// must survive).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "lib/registry.h"
#include "platform/hive_document.h"
#include "platform/hive_store.h"

namespace {

constexpr int kValues = 1000;
constexpr int kWriters = 4;
constexpr int kWritesPerWriter = 250;
constexpr const char* kKey = "SOFTWARE\\Halvern Systems\\HLVN";

std::string valueName(int n) {
    return "Value" + std::to_string(n);
}

// A fresh user hive holding kValues values, written in one go.
void prepareHive() {
    // Writes the hive file directly and truncates it, so each run starts with exactly kValues
    // values under kKey and nothing from earlier runs.
    tw::platform::HiveDocument document;
    for (int n = 0; n < kValues; ++n) {
        document.setValue(kKey, valueName(n),
                          tw::platform::HiveValue::makeString("text of value " + std::to_string(n)));
    }
    const std::string path = tw::platform::hiveFilePath(tw::platform::HiveRoot::CurrentUser);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::trunc) << document.format();
}

tw::TVettRegEdit suiteKey() {
    tw::TVettRegEdit registry;
    registry.SetKey(kKey);
    return registry;
}

void ReadOneValue(benchmark::State& state) {
    prepareHive();
    const tw::TVettRegEdit registry = suiteKey();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.ReadValue(valueName(n), ""));
        // Wraps at kValues so every read names a value that exists.
        n = (n + 1) % kValues;
    }
}
BENCHMARK(ReadOneValue)->Unit(benchmark::kMicrosecond);

void WriteOneValue(benchmark::State& state) {
    prepareHive();
    const tw::TVettRegEdit registry = suiteKey();
    int n = 0;
    for (auto _ : state) {
        // n % kValues overwrites existing values, so the hive keeps its 1,000 values however many
        // iterations run.
        if (!registry.WriteValue(valueName(n % kValues), n)) state.SkipWithError("a write failed");
        ++n;
    }
}
BENCHMARK(WriteOneValue)->Unit(benchmark::kMillisecond);

void FourProgramsWritingAtOnce(benchmark::State& state) {
    int lost = 0;
    for (auto _ : state) {
        // Rebuilt on every iteration so the count of names below starts from a known total.
        prepareHive();
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w) {
            // Each child writes its own names "W<w>-<n>", e.g. "W2-17", so no write overwrites
            // another writer's value or a prepared one.
            const pid_t pid = fork();
            if (pid == 0) {
                const tw::TVettRegEdit registry = suiteKey();
                int failures = 0;
                for (int n = 0; n < kWritesPerWriter; ++n) {
                    failures +=
                        registry.WriteValue("W" + std::to_string(w) + "-" + std::to_string(n), n) ? 0 : 1;
                }
                // _exit skips the atexit handlers and stdio flushing the child copied from the
                // benchmark process; status 1 reports any failed write to the parent.
                _exit(failures == 0 ? 0 : 1);
            }
            writers.push_back(pid);
        }
        for (pid_t pid : writers) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("a writer failed");
        }
        // Manual time, because the work runs in the children: from the first fork to the last
        // writer reaped.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

        std::vector<std::string> names;
        suiteKey().GetValueNames("", names);
        // A full hive holds 1000 + 4 * 250 = 2000 names; any shortfall is writes lost while the
        // four wrote at once.
        lost += kValues + kWriters * kWritesPerWriter - static_cast<int>(names.size());
    }
    state.counters["writes/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kWriters * kWritesPerWriter, benchmark::Counter::kIsRate);
    state.counters["lost"] = lost;
}
// Only three iterations, since each one rewrites the hive and forks four processes.
BENCHMARK(FourProgramsWritingAtOnce)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
