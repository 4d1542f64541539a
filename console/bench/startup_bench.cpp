// How quickly Deskwise shows its monitor page and how much memory it takes, beside
// the least Qt Widgets program measured in the same run: each is started again and
// again, on the offscreen platform and on a private Xvfb, and the time from
// starting the process to its first paint and its peak resident set are printed.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "lib/break_monitor_protocol.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/x11_test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tw::testing::PeerOptions;
using tw::testing::PeerOutput;
using tw::testing::PeerProcess;

constexpr int kRuns = 15;

struct Run {
    double paintedMs = 0;
    long peakKb = 0;
};

struct Program {
    const char* name;
    std::string path;
    const char* paintedLine;
    bool closeByMessage;  // Deskwise stays until it is closed; the yardstick ends by itself
};

std::optional<Run> runOnce(const Program& program) {
    const auto started = Clock::now();
    PeerProcess process(program.path, {}, PeerOptions{PeerOutput::StandardError});
    bool painted = false;
    while (!painted) {
        const auto line = process.readLine(
            std::chrono::duration_cast<std::chrono::milliseconds>(started + 30s - Clock::now()));
        if (!line) break;
        painted = line->find(program.paintedLine) != std::string::npos;
    }
    const auto paintedAt = Clock::now();
    if (program.closeByMessage) {
        tw::testing::WaitUntil(
            [] { return tw::platform::FindWindow(tw::kConsoleWindowClass, std::nullopt) != 0; }, 10s);
        tw::platform::PostMessage(tw::platform::FindWindow(tw::kConsoleWindowClass, std::nullopt),
                                  tw::platform::WM_CLOSE, 0, 0);
    }
    if (!process.wait(30s)) {
        process.signal(SIGKILL);
        process.wait();
        return std::nullopt;
    }
    if (!painted) return std::nullopt;
    return Run{std::chrono::duration<double, std::milli>(paintedAt - started).count(),
               process.resourceUsage().ru_maxrss};
}

struct Figures {
    double medianMs = 0;
    double minMs = 0;
    double maxMs = 0;
    double peakMb = 0;
};

// The two programs take turns, so that a busy moment of the machine falls on both alike.
bool measure(const char* platformName, const Program (&programs)[2]) {
    std::vector<double> times[2];
    long peakKb[2] = {0, 0};
    int failures = 0;
    for (int i = 0; i < kRuns; ++i) {
        for (int p = 0; p < 2; ++p) {
            const auto run = runOnce(programs[p]);
            if (!run) {
                ++failures;
                continue;
            }
            times[p].push_back(run->paintedMs);
            peakKb[p] = std::max(peakKb[p], run->peakKb);
        }
    }
    Figures figures[2];
    for (int p = 0; p < 2; ++p) {
        if (times[p].empty()) return false;
        std::sort(times[p].begin(), times[p].end());
        figures[p] = {times[p][times[p].size() / 2], times[p].front(), times[p].back(),
                      static_cast<double>(peakKb[p]) / 1024.0};
    }
    std::printf("Platform %s, %d runs each\n", platformName, kRuns);
    for (int p = 0; p < 2; ++p) {
        std::printf("  %-34s median %6.1f ms  min %6.1f ms  max %6.1f ms  peak RSS %5.1f MB\n",
                    programs[p].name, figures[p].medianMs, figures[p].minMs, figures[p].maxMs,
                    figures[p].peakMb);
    }
    std::printf("  ratio Deskwise / minimal: time %.2fx, memory %.2fx (goal: within 1.5x, at most 80 MB)\n",
                figures[0].medianMs / figures[1].medianMs, figures[0].peakMb / figures[1].peakMb);
    if (failures != 0) std::printf("  %d runs did not paint\n", failures);
    return failures == 0;
}

}  // namespace

int main() {
    setenv("TIDEWELL_DEBUG", "1", 1);
    const Program programs[2] = {
        {"Deskwise to monitor page painted", std::string(TIDEWELL_STAGE_DIR) + "/Deskwise",
         "[CONSOLE] Monitor page painted", true},
        {"minimal Qt Widgets window painted", MINIMAL_WINDOW, "painted", false},
    };
    bool ok = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ok = measure("offscreen", programs) && ok;

    tw::testing::XvfbServer server;
    if (!server.running()) {
        std::printf("Xvfb did not start: no figures on a display\n");
        return 1;
    }
    unsetenv("QT_QPA_PLATFORM");
    ok = measure("xcb (Xvfb)", programs) && ok;
    return ok ? 0 : 1;
}
