// How quickly the reminder appears and how much memory it takes: starts the staged
// Pausebell again and again and prints, per kind of reminder, the time from
// starting the process to the reminder being painted, and the peak resident set.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/client_settings.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each case is started this many times.
constexpr int kRuns = 20;

struct Run {
    double shownMs = 0;
    long peakKb = 0;
};

struct Case {
    const char* name;
    const char* kind;
    const char* style;
};

void writeSettings(const std::string& dataPath, const char* style) {
    // The same style is written for both micropauses and exercise breaks, so whichever kind is
    // started uses the case's style.
    std::ofstream(dataPath + "10207.xml")
        << "<Root><MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration>"
           "<MPWarningPeriod>15</MPWarningPeriod><MPReminderSound>3</MPReminderSound><UseMPVisual>-1</"
           "UseMPVisual>"
           "<UseMPSound>-1</UseMPSound><MPQuotesFile>Wisdom</MPQuotesFile><EBCycleLength>30</EBCycleLength>"
           "<EBRestDuration>2</EBRestDuration><EBWarningPeriod>5</EBWarningPeriod><EBReminderSound>3</"
           "EBReminderSound>"
           "<UseEBVisual>-1</UseEBVisual><UseEBSound>-1</UseEBSound><MPReminderStyle>"
        << style << "</MPReminderStyle><EBReminderStyle>" << style << "</EBReminderStyle></Root>";
}

std::optional<Run> runOnce(const std::string& program, const char* kind) {
    // The clock starts before the process is launched, so the measured time includes starting the
    // process.
    const auto started = Clock::now();
    // The broadcast handle is passed as the window and the case's kind as the kind. Standard error
    // is read because the trace lines come out there.
    tw::testing::PeerProcess process(program, {std::to_string(tw::platform::HWND_BROADCAST), kind},
                                     tw::testing::PeerOptions{tw::testing::PeerOutput::StandardError});
    // The program's trace says when the reminder is painted.
    bool shown = false;
    while (!shown) {
        const auto line = process.readLine(
            std::chrono::duration_cast<std::chrono::milliseconds>(started + 20s - Clock::now()));
        if (!line) break;
        shown = line->find("[REMINDER] Shown") != std::string::npos;
    }
    // The time is taken when the loop ends; a run that timed out is discarded below.
    const auto shownAt = Clock::now();
    // Closed as the console closes it.
    for (int i = 0; i < 200; ++i) {
        // The reminder window is looked up by its class and sent WM_CLOSE. The program tries up to
        // 200 times, 10 ms apart, until a send succeeds.
        const auto window = tw::platform::FindWindow("TStretchPadRemMsg", std::nullopt);
        if (window != 0 && tw::platform::SendMessageTimeout(window, tw::platform::WM_CLOSE, 0, 0,
                                                            tw::platform::SMTO_BLOCK, 2000ms))
            break;
        std::this_thread::sleep_for(10ms);
    }
    // A run counts only when the process ended without error and the reminder was seen.
    if (!process.wait() || !shown) return std::nullopt;
    return Run{std::chrono::duration<double, std::milli>(shownAt - started).count(),
               process.resourceUsage().ru_maxrss};
}

}  // namespace

int main() {
    const std::string program = std::string(TIDEWELL_STAGE_DIR) + "/Addins/Pausebell.dll";
    // The variable is set in this process's environment so that the started program inherits it
    // and writes the "[REMINDER] Shown" trace the bench waits for.
    setenv("TIDEWELL_DEBUG", "1", 1);
    tw::TQRClientSettings settings;
    // The settings are loaded only to learn DataPath, where each run's settings file is written.
    settings.Load(false);
    const Case cases[] = {{"micro-pause", "0", "NoActor"},
                          {"exercise break", "1", "NoActor"},
                          {"micro-pause with assistant", "0", "KeyboardKid"},
                          {"exercise break with assistant", "1", "pig"}};
    std::printf("Pausebell start to reminder shown, %d runs each (platform %s)\n", kRuns,
                std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "default");
    // The kinds take turns, so that a busy moment of the machine falls on all of them alike.
    int failures = 0;
    std::vector<std::vector<double>> times(std::size(cases));
    std::vector<long> peakKb(std::size(cases), 0);
    // Each pass runs every case once, so the cases take turns.
    for (int i = 0; i < kRuns; ++i) {
        for (size_t c = 0; c < std::size(cases); ++c) {
            writeSettings(settings.DataPath, cases[c].style);
            const auto run = runOnce(program, cases[c].kind);
            // A failed run is counted but adds no time.
            if (!run) {
                ++failures;
                continue;
            }
            times[c].push_back(run->shownMs);
            peakKb[c] = std::max(peakKb[c], run->peakKb);
        }
    }
    for (size_t c = 0; c < std::size(cases); ++c) {
        if (times[c].empty()) continue;
        std::sort(times[c].begin(), times[c].end());
        std::printf("  %-30s median %6.1f ms  min %6.1f ms  max %6.1f ms  peak RSS %5.1f MB\n", cases[c].name,
                    times[c][times[c].size() / 2], times[c].front(), times[c].back(),
                    static_cast<double>(peakKb[c]) / 1024.0);
    }
    if (failures != 0) std::printf("  %d runs did not show a reminder\n", failures);
    // The exit status is 1 if any run failed to show a reminder.
    return failures == 0 ? 0 : 1;
}
