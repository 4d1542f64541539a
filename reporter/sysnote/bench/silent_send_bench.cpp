// How long the silent run takes and how much memory it needs: runs the staged
// `Sysnote -S` against the support service's stand-in again and again and prints
// the wall time from start to exit and the peak resident set of each run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/client_settings.h"
#include "lib/registry.h"
#include "testsupport/loopback_server.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tw::testing::PeerOptions;
using tw::testing::PeerOutput;
using tw::testing::PeerProcess;

constexpr int kRuns = 10;

struct Run {
    double wallMs = 0;
    long peakKb = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::string stage = TIDEWELL_STAGE_DIR;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "http_proxy", "https_proxy"})
        unsetenv(name);
    const tw::testing::LoopbackServer service(SOAP_STANDIN, {"--mode", "ok"});
    if (service.port == 0) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", service.problem.c_str());
        return 1;
    }
    tw::TVettRegEdit user;
    user.SetKey(tw::TQRClientSettings().RegistryKey);
    user.WriteValue("SupportServiceAddress", service.url("/QService/Qservice.asmx"));

    std::printf("Sysnote -S against the stand-in, %d runs (program folder %s)\n", kRuns, stage.c_str());
    std::vector<double> walls;
    std::vector<double> peaks;
    for (int i = 0; i < kRuns; ++i) {
        const auto started = Clock::now();
        PeerProcess sysnote(stage + "/Sysnote", {"-S"}, PeerOptions{PeerOutput::None, true});
        const auto code = sysnote.wait(60s);
        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (code != 0) {
            std::fprintf(stderr, "run %d ended with %d\n", i + 1, code.value_or(-1));
            return 1;
        }
        const long peakKb = sysnote.resourceUsage().ru_maxrss;
        std::printf("  run %2d: %7.1f ms, peak RSS %6.1f MB\n", i + 1, wallMs, peakKb / 1024.0);
        walls.push_back(wallMs);
        peaks.push_back(peakKb / 1024.0);
    }
    std::printf("median wall time %.1f ms (goal <= 3000 ms), worst %.1f ms\n", median(walls),
                *std::max_element(walls.begin(), walls.end()));
    std::printf("median peak RSS %.1f MB (goal <= 80 MB), worst %.1f MB\n", median(peaks),
                *std::max_element(peaks.begin(), peaks.end()));
    return 0;
}
