// What the agent costs while it runs all day: CPU time per hour and peak resident
// memory, measured on the real program (from wait4's resource use). Simulated
// hours run 3600 times faster than real ones, so an hour's work of the agent is
// done in a second; the last runs are real time. All run on a private X display,
// without which the agent does not start.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "platform/message_bus.h"
#include "testsupport/peer_process.h"
#include "testsupport/x11_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tw::platform::WindowEndpoint;

struct Usage {
    double cpuMs = 0;
    double peakMb = 0;
};

// Runs the agent for Duration (real time) and returns what it used.
std::optional<Usage> runAgent(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds duration, bool withConsole) {
    std::optional<tw::testing::PeerProcess> process;
    try {
        process.emplace(program, arguments, tw::testing::PeerOptions{tw::testing::PeerOutput::None, true});
    } catch (const std::exception&) {
        return std::nullopt;
    }

    tw::platform::WindowHandle agent = 0;
    for (int i = 0; i < 1000 && agent == 0; ++i) {
        agent = tw::platform::FindWindow(tw::kAgentWindowClass, tw::kAgentWindowCaption);
        if (agent == 0) std::this_thread::sleep_for(10ms);
    }
    // A console that listens: every heartbeat and change is delivered to it.
    std::unique_ptr<WindowEndpoint> console;
    if (withConsole && agent != 0) {
        console = WindowEndpoint::create("TFrmOrvConsole", "Tidewell - Personal Edition",
                                         [](const tw::platform::Message&) { return 0; });
        tw::platform::PostMessage(agent, tw::platform::RegisterWindowMessage(tw::kMsgBreakControlName),
                                  tw::kControlAnnouncePage, console->handle());
    }
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        if (console) {
            tw::platform::WaitMessage(10ms);
            tw::platform::DispatchMessages();
        } else {
            std::this_thread::sleep_for(
                std::min<std::chrono::nanoseconds>(end - std::chrono::steady_clock::now(), 100ms));
        }
    }
    process->signal(SIGTERM);
    if (!process->wait() || agent == 0) return std::nullopt;
    const rusage& use = process->resourceUsage();
    Usage usage;
    usage.cpuMs = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
                  static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
    usage.peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;
    return usage;
}

// The CPU time all threads of a running process have used, in milliseconds (the
// scheduler's nanosecond count, finer than the clock ticks of rusage).
double cpuMsOf(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (stat >> nanoseconds) total += nanoseconds / 1e6;
    }
    return total;
}

// The CPU time the agent uses in Duration of real time once it has started and settled.
std::optional<double> steadyCpuMs(const std::string& program, std::chrono::milliseconds duration) {
    std::optional<tw::testing::PeerProcess> process;
    try {
        process.emplace(program, std::vector<std::string>{},
                        tw::testing::PeerOptions{tw::testing::PeerOutput::None, true});
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::this_thread::sleep_for(2s);
    const double before = cpuMsOf(process->pid());
    std::this_thread::sleep_for(duration);
    const double after = cpuMsOf(process->pid());
    process->signal(SIGTERM);
    process->wait();
    return after - before;
}

// Every file below Folder with its size and change time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> filesBelow(const std::string& folder) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files[it->path()] = {it->file_size(error), it->last_write_time(error)};
    }
    return files;
}

void report(const char* what, const Usage& usage, const Usage& startup, double hours) {
    const double perHour = std::max(0.0, usage.cpuMs - startup.cpuMs) / hours;
    std::printf("%-58s %9.2f ms CPU per hour (%.6f%% of one core), peak RSS %.1f MB\n", what, perHour,
                perHour / 3'600'000.0 * 100.0, usage.peakMb);
}

}  // namespace

int main() {
    // A program folder of its own: the staged agent, and reminder stand-ins that do nothing.
    const std::string folder = tw::GetTempFolder() + "program/";
    fs::create_directories(folder + "Addins");
    const std::string agent = folder + "Addins/mon_tlm.dll";
    fs::copy_file(std::string(TIDEWELL_STAGE_DIR) + "/Addins/mon_tlm.dll", agent,
                  fs::copy_options::overwrite_existing);
    for (const char* standIn : {"Pausebell.dll", "Stretchpad.dll"}) {
        std::ofstream(folder + "Addins/" + standIn) << "#!/bin/sh\nexit 0\n";
        fs::permissions(folder + "Addins/" + standIn, fs::perms::owner_all);
    }
    const char* home = std::getenv("HOME");
    const std::string watched = home != nullptr ? fs::path(home).parent_path().string() : tw::GetTempFolder();
    tw::testing::XvfbServer display;
    if (!display.running()) {
        std::printf("no Xvfb: nothing is measured\n");
        return 0;
    }

    const auto startup = runAgent(agent, {"--simulate", "1", "--activity", "idle"}, 0ms, false);
    if (!startup) {
        std::fprintf(stderr, "agent_cost_bench: the agent did not start\n");
        return 1;
    }
    std::printf("%-58s %9.2f ms CPU, peak RSS %.1f MB\n", "start and end, simulated activity", startup->cpuMs,
                startup->peakMb);

    const auto before = filesBelow(watched);
    const double simulatedHours = 10;  // in ten real seconds
    const std::vector<std::string> idle{"--simulate", "3600", "--activity", "idle"};
    if (const auto usage = runAgent(agent, idle, 10s, false))
        report("idle, simulated, no console", *usage, *startup, simulatedHours);
    if (const auto usage = runAgent(agent, idle, 10s, true))
        report("idle, simulated, a console listening", *usage, *startup, simulatedHours);
    // Files the idle runs changed, leaving out the runtime folder (sockets, locks).
    int changed = 0;
    for (const auto& [path, state] : filesBelow(watched)) {
        if (path.find("/runtime/") != std::string::npos || path.find("/program/") != std::string::npos)
            continue;
        const auto earlier = before.find(path);
        if (earlier == before.end() || earlier->second != state) {
            std::printf("written while idle: %s\n", path.c_str());
            ++changed;
        }
    }
    std::printf("%-58s %d\n", "files written while idle", changed);

    if (const auto usage =
            runAgent(agent, {"--simulate", "3600", "--activity", "active:25m,idle:5m"}, 10s, true))
        report("a working day, simulated (25 min work, 5 away), console", *usage, *startup, simulatedHours);

    // The display's activity: XInput2 listening, the tray icon waiting for a tray.
    const auto displayStartup = runAgent(agent, {}, 0ms, false);
    if (!displayStartup) return 1;
    std::printf("%-58s %9.2f ms CPU, peak RSS %.1f MB\n", "start and end, activity from the display",
                displayStartup->cpuMs, displayStartup->peakMb);
    if (const auto usage = runAgent(agent, {"--simulate", "3600"}, 10s, true))
        report("idle on an X display, simulated, console", *usage, *displayStartup, simulatedHours);
    if (const auto usage = runAgent(agent, {}, 30s, false)) {
        std::printf("%-58s %9.2f ms CPU beyond start and end, peak RSS %.1f MB\n",
                    "idle on an X display, 30 s of real time", usage->cpuMs - displayStartup->cpuMs,
                    usage->peakMb);
    }
    // Someone typing without a pause: a hundred key presses a second, through XTEST;
    // measured beside the same time without input.
    constexpr auto kSteady = 30s;
    const auto percent = [&](double cpuMs) {
        return cpuMs / std::chrono::duration<double, std::milli>(kSteady).count() * 100.0;
    };
    if (const auto quiet = steadyCpuMs(agent, kSteady)) {
        std::printf("%-58s %9.2f ms CPU (%.4f%% of one core)\n",
                    "no input on an X display, 30 s of real time", *quiet, percent(*quiet));
    }
    std::atomic<bool> typing{true};
    std::thread typist([&typing] {
        tw::testing::FakeInput keyboard;
        auto next = std::chrono::steady_clock::now();
        while (typing) {
            keyboard.key();
            next += 10ms;
            std::this_thread::sleep_until(next);
        }
    });
    const auto typed = steadyCpuMs(agent, kSteady);
    typing = false;
    typist.join();
    if (typed) {
        std::printf("%-58s %9.2f ms CPU (%.4f%% of one core)\n",
                    "100 key presses a second, 30 s of real time", *typed, percent(*typed));
    }
    return 0;
}
