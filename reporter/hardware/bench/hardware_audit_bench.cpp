// The hardware audit on this machine: a full Refresh and SaveToXML (the goal is
// 500 ms at most), and the two apart.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "reporter/hardware/system_info.h"

namespace {

using tw::hardware::kAllComponents;
using tw::hardware::TQRSystemInfo;

// Every benchmark writes to this same temporary file, so each save replaces the last.
std::string documentPath() {
    return (std::filesystem::temp_directory_path() / "diag-hardware.drd").string();
}

void RefreshAndSave(benchmark::State& state) {
    // Construction, refresh and save are all inside the loop, so each iteration times the whole
    // audit from scratch.
    for (auto _ : state) {
        TQRSystemInfo info(kAllComponents);
        info.Refresh();
        if (!info.SaveToXML(documentPath())) state.SkipWithError("the document could not be saved");
    }
    // Reports the size of the last document the loop saved.
    state.counters["document_bytes"] = static_cast<double>(std::filesystem::file_size(documentPath()));
}
BENCHMARK(RefreshAndSave)->Unit(benchmark::kMillisecond);

void RefreshOnly(benchmark::State& state) {
    TQRSystemInfo info(kAllComponents);
    // One object is refreshed again and again, so construction is left out of the time.
    for (auto _ : state)
        info.Refresh();
}
BENCHMARK(RefreshOnly)->Unit(benchmark::kMillisecond);

void SaveOnly(benchmark::State& state) {
    TQRSystemInfo info(kAllComponents);
    // Refreshed once before the loop, so the timed part is saving alone; save failures are not
    // checked here.
    info.Refresh();
    for (auto _ : state)
        info.SaveToXML(documentPath());
}
BENCHMARK(SaveOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
