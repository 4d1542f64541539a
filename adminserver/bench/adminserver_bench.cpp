// Administration server figures: the rate a large download is streamed at, small
// pages per second (one connection each, as a browser opening a help page), and
// the server's peak memory, which must stay far below the size of the file.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "http_exchange.h"
#include "lib/files.h"
#include "server_runner.h"

namespace {

using namespace tw;
using namespace tw::testing;
using Clock = std::chrono::steady_clock;

constexpr size_t kLargeFileMiB = 256;
constexpr int kDownloads = 4;
constexpr int kPageRequests = 2000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// VmHWM of the process, in KiB.
long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

void makeLargeFile(const std::string& path) {
    std::vector<char> block(1 << 20);
    std::mt19937 random(1);
    for (char& c : block)
        c = static_cast<char>(random());
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < kLargeFileMiB; ++i)
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

}  // namespace

int main() {
    const std::string www = GetTempFolder() + "bench-www";
    std::filesystem::create_directories(www + "/wren");
    std::filesystem::create_directories(www + "/install");
    std::ofstream(www + "/wren/page.htm") << std::string(4096, 'p');
    makeLargeFile(www + "/install/large.cab");

    RunningServer server({"--root", www});
    if (server.port == 0) {
        std::fprintf(stderr, "the server did not start: %s\n", server.problem.c_str());
        return 1;
    }
    const auto page = requestText("GET", "/wren/page.htm");
    if (!sendRequest(server.port, page)) return 1;
    const long idleKiB = peakResidentKiB(server.process->pid());

    auto start = Clock::now();
    size_t received = 0;
    for (int i = 0; i < kDownloads; ++i) {
        if (!sendRequestStreaming(server.port, requestText("GET", "/install/large.cab"),
                                  [&](std::string_view piece) { received += piece.size(); })) {
            std::fprintf(stderr, "a download failed\n");
            return 1;
        }
    }
    const double downloadSeconds = secondsSince(start);

    start = Clock::now();
    for (int i = 0; i < kPageRequests; ++i) {
        if (!sendRequest(server.port, page)) {
            std::fprintf(stderr, "a page request failed\n");
            return 1;
        }
    }
    const double pageSeconds = secondsSince(start);
    const long peakKiB = peakResidentKiB(server.process->pid());

    std::printf("download of a %zu MiB file, %d times: %.0f MiB/s (%zu bytes received)\n", kLargeFileMiB,
                kDownloads, static_cast<double>(received) / (1 << 20) / downloadSeconds, received);
    std::printf("4 KiB page, one connection per request: %.0f requests/s\n", kPageRequests / pageSeconds);
    std::printf("server peak resident memory: %.1f MiB after start, %.1f MiB after the downloads\n",
                static_cast<double>(idleKiB) / 1024, static_cast<double>(peakKiB) / 1024);
    server.process->signal(SIGTERM);
    return server.process->wait() == 0 ? 0 : 1;
}
