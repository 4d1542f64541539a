// How long the console's start-up spends on its language: loading a language
// file with the English fallback, and looking texts up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lib/files.h"
#include "lib/language.h"

namespace {

// Each language file holds 2 + kForms * (1 + kCaptionsPerForm) lines.
constexpr int kForms = 40;
constexpr int kCaptionsPerForm = 50;

// A language folder with 1033.lng and 1031.lng of kForms sections each.
std::string writeLanguageFolder() {
    // A fixed folder whose files are rewritten from scratch on each call, so every run loads the
    // same content.
    const std::string folder = tw::GetTempFolder() + "language-bench/";
    std::filesystem::create_directories(folder);
    for (const char* id : {"1033", "1031"}) {
        std::ofstream file(folder + id + ".lng");
        file << "[Language]\nName=" << id << "\n";
        for (int form = 0; form < kForms; ++form) {
            file << "[Form" << form << "]\n";
            for (int caption = 0; caption < kCaptionsPerForm; ++caption) {
                file << "lblCaption" << caption << ".Caption=Caption number " << caption << " of form "
                     << form << "\n";
            }
        }
    }
    return folder;
}

void LoadLanguageWithFallback(benchmark::State& state) {
    const std::string folder = writeLanguageFolder();
    // A fresh TVettLanguage per iteration, so each one measures a full load of 1031 together with
    // its fallback.
    for (auto _ : state) {
        tw::TVettLanguage language;
        language.SetLanguageFolder(folder);
        language.LoadLanguage("1031");
        benchmark::DoNotOptimize(language.LanguageName());
    }
    // Counts only section and caption lines: 2 files * 40 * (50 + 1) = 4080.
    state.counters["lines"] = 2 * kForms * (kCaptionsPerForm + 1);
}
BENCHMARK(LoadLanguageWithFallback)->Unit(benchmark::kMillisecond);

void GetTextArg(benchmark::State& state) {
    tw::TVettLanguage language;
    language.SetLanguageFolder(writeLanguageFolder());
    language.LoadLanguage("1031");
    int caption = 0;
    for (auto _ : state) {
        // Cycles through captions 0 to 49 so lookups spread over a section's keys; Form7 exists
        // because kForms is 40.
        const std::string key = "lblCaption" + std::to_string(caption++ % kCaptionsPerForm) + ".Caption";
        benchmark::DoNotOptimize(language.GetTextArg("Form7", key, "default %1", ""));
    }
}
BENCHMARK(GetTextArg);

}  // namespace

BENCHMARK_MAIN();
