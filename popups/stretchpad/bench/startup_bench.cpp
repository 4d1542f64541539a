// How quickly the coach appears and how much memory it takes, beside the reminder
// that starts it, in the same run: starts the staged programs again and again and
// prints the time from starting the process to each trace line that marks a step,
// and the peak resident set.
//
// The coach's first exercise comes at its clock's first tick (one second) and its
// first frame at the animation's first tick (200 ms later): the time to the first
// frame holds those 1.2 s by design, and is printed without them as well.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

constexpr int kRuns = 15;
constexpr double kDesignedFirstFrameMs = 1200;

struct Program {
    const char* name;
    std::string file;
    std::vector<std::string> arguments;
    const char* windowClass;
    std::vector<const char*> steps;  // trace lines, in the order they come
};

struct Run {
    std::vector<double> stepMs;
    long peakKb = 0;
};

std::optional<Run> runOnce(const Program& program) {
    const auto started = Clock::now();
    tw::testing::PeerProcess process(program.file, program.arguments,
                                     tw::testing::PeerOptions{tw::testing::PeerOutput::StandardError});
    Run run;
    for (const char* step : program.steps) {
        bool seen = false;
        while (!seen) {
            const auto line = process.readLine(
                std::chrono::duration_cast<std::chrono::milliseconds>(started + 20s - Clock::now()));
            if (!line) return std::nullopt;
            seen = line->find(step) != std::string::npos;
        }
        run.stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    for (int i = 0; i < 200; ++i) {
        const auto window = tw::platform::FindWindow(program.windowClass, std::nullopt);
        if (window != 0 && tw::platform::SendMessageTimeout(window, tw::platform::WM_CLOSE, 0, 0,
                                                            tw::platform::SMTO_BLOCK, 2000ms))
            break;
        std::this_thread::sleep_for(10ms);
    }
    if (!process.wait()) return std::nullopt;
    run.peakKb = process.resourceUsage().ru_maxrss;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::string addins = std::string(TIDEWELL_STAGE_DIR) + "/Addins/";
    setenv("TIDEWELL_DEBUG", "1", 1);
    tw::TQRClientSettings settings;
    settings.Load(false);
    std::ofstream(settings.DataPath + "10207.xml")
        << "<Root><EBCycleLength>30</EBCycleLength><EBRestDuration>2</EBRestDuration><EBWarningPeriod>5</"
           "EBWarningPeriod><UseEBVisual>-1</UseEBVisual><UseEBSound>0</UseEBSound><EBReminderStyle>NoActor</"
           "EBReminderStyle><MPCycleLength>5</MPCycleLength><MPRestDuration>10</"
           "MPRestDuration><MPWarningPeriod>"
           "15</MPWarningPeriod><MMPictureType>Photos</MMPictureType><Horizontal>-1</Horizontal><Posture>-1</"
           "Posture></Root>";
    const Program programs[] = {
        {"Pausebell, exercise break",
         addins + "Pausebell.dll",
         {"65535", "1"},
         "TStretchPadRemMsg",
         {"[REMINDER] Shown"}},
        {"Stretchpad, Standard Demo 1 40",
         addins + "Stretchpad.dll",
         {"Standard", "Demo", "1", "40"},
         "TfrmStretchPad",
         {"[STRETCHPAD] Shown", "[STRETCHPAD] First frame shown"}},
    };
    std::printf("Start to shown, %d runs each (platform %s)\n", kRuns,
                std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "default");
    int failures = 0;
    std::vector<std::vector<std::vector<double>>> times(std::size(programs));
    std::vector<long> peakKb(std::size(programs), 0);
    // The programs take turns, so that a busy moment of the machine falls on both alike.
    for (int i = 0; i < kRuns; ++i) {
        for (size_t p = 0; p < std::size(programs); ++p) {
            const auto run = runOnce(programs[p]);
            if (!run) {
                ++failures;
                continue;
            }
            times[p].resize(run->stepMs.size());
            for (size_t s = 0; s < run->stepMs.size(); ++s)
                times[p][s].push_back(run->stepMs[s]);
            peakKb[p] = std::max(peakKb[p], run->peakKb);
        }
    }
    for (size_t p = 0; p < std::size(programs); ++p) {
        if (times[p].empty()) continue;
        std::printf("  %-32s window shown: median %6.1f ms", programs[p].name, median(times[p][0]));
        if (times[p].size() > 1) {
            const double frame = median(times[p][1]);
            std::printf(", first frame: median %6.1f ms (%.1f ms without the designed %.0f ms)", frame,
                        frame - kDesignedFirstFrameMs, kDesignedFirstFrameMs);
        }
        std::printf(", peak RSS %5.1f MB\n", static_cast<double>(peakKb[p]) / 1024.0);
    }
    if (failures != 0) std::printf("  %d runs did not show\n", failures);
    return failures == 0 ? 0 : 1;
}
