// Administration server figures: the rate a large download is streamed at, small
// pages per second (one connection each, as a browser opening a help page), and
// the server's peak memory, which must stay far below the size of the file.
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "adminserver/tests/http_exchange.h"
#include "lib/files.h"
#include "platform/unique_fd.h"
#include "testsupport/loopback_server.h"

namespace {

using namespace tw;
using namespace tw::testing;
using Clock = std::chrono::steady_clock;
using platform::UniqueFd;

// The file is written as this many 1 MiB blocks, so it is 268,435,456 bytes and four downloads
// should report 1,073,741,824 bytes received.
constexpr size_t kLargeFileMiB = 256;
constexpr int kDownloads = 4;
constexpr int kPageRequests = 2000;
// With 500 samples printLatencies reads index 250 as the median and index 495 as the 99th
// percentile.
constexpr int kLatencySamples = 500;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// VmHWM of the process, in KiB.
long peakResidentKiB(pid_t pid) {
    // Linux only; gives -1 when the status file cannot be read or has no VmHWM line.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // substr(6) drops "VmHWM:"; stol skips the spaces after it and stops at the " kB" unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

void makeLargeFile(const std::string& path) {
    std::vector<char> block(1 << 20);
    // A fixed seed gives the same file bytes on every run; each generated number is cut down to a
    // char.
    std::mt19937 random(1);
    for (char& c : block)
        c = static_cast<char>(random());
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < kLargeFileMiB; ++i)
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

// Milliseconds each of kLatencySamples page requests took, from connecting to the
// whole reply; empty when one failed.
std::vector<double> pageLatencies(int port, const std::string& page) {
    std::vector<double> milliseconds;
    for (int i = 0; i < kLatencySamples; ++i) {
        const auto start = Clock::now();
        // One failed request discards every sample, and main checks for an empty result, because
        // printLatencies indexes the vector without checking its size.
        if (!sendRequest(port, page)) return {};
        milliseconds.push_back(secondsSince(start) * 1000);
    }
    return milliseconds;
}

// The same while 50 connections sit idle and 8 send their request a header line
// every 2 seconds, as the slowest clients do.
std::vector<double> latenciesBesideSlowClients(int port, const std::string& page) {
    std::vector<UniqueFd> idle;
    std::vector<UniqueFd> trickling;
    for (int i = 0; i < 50; ++i)
        idle.push_back(connectToServer(port));
    for (int i = 0; i < 8; ++i) {
        trickling.push_back(connectToServer(port));
        // Only the request line, with no blank line after it, so the head never completes and the
        // server cannot start answering it.
        const std::string line = "GET /wren/page.htm HTTP/1.1\r\n";
        send(trickling.back().get(), line.data(), line.size(), MSG_NOSIGNAL);
    }
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        for (int line = 0; !done; ++line) {
            // Sleeps in 10 ms steps so that setting done ends the thread within about 10 ms rather
            // than up to 2 seconds.
            for (int waited = 0; waited < 2000 && !done; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string header = "X-Line: " + std::to_string(line) + "\r\n";
            // Send errors are ignored: once the server closes a trickling connection at its
            // deadline the sends fail, and MSG_NOSIGNAL keeps them from raising SIGPIPE.
            for (const UniqueFd& fd : trickling)
                send(fd.get(), header.data(), header.size(), MSG_NOSIGNAL);
        }
    });
    std::vector<double> milliseconds = pageLatencies(port, page);
    done = true;
    // Returning destroys the UniqueFd vectors, which closes the idle and trickling connections.
    trickle.join();
    return milliseconds;
}

// Takes the vector by value so it can sort a copy; it must not be empty.
void printLatencies(const char* what, std::vector<double> milliseconds) {
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%s: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms (%zu requests)\n", what,
                milliseconds[milliseconds.size() / 2], milliseconds[milliseconds.size() * 99 / 100],
                milliseconds.back(), milliseconds.size());
}

}  // namespace

int main() {
    const std::string www = GetTempFolder() + "bench-www";
    std::filesystem::create_directories(www + "/wren");
    std::filesystem::create_directories(www + "/install");
    std::ofstream(www + "/wren/page.htm") << std::string(4096, 'p');
    makeLargeFile(www + "/install/large.cab");

    // The server runs as a separate process over the temporary folder; a port of 0 means it did
    // not start, with the reason in problem.
    LoopbackServer server(ADMINSERVER, {"--root", www});
    if (server.port == 0) {
        std::fprintf(stderr, "the server did not start: %s\n", server.problem.c_str());
        return 1;
    }
    const auto page = requestText("GET", "/wren/page.htm");
    // A first request before the idle memory reading, so that figure includes a served request.
    if (!sendRequest(server.port, page)) return 1;
    const long idleKiB = peakResidentKiB(server.process->pid());

    auto start = Clock::now();
    size_t received = 0;
    // The downloads run one after another on a single connection each; received adds up every
    // piece.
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
    // VmHWM is the peak since the process started, so this reading covers the downloads and the
    // page requests.
    const long peakKiB = peakResidentKiB(server.process->pid());

    const std::vector<double> quiet = pageLatencies(server.port, page);
    const std::vector<double> crowded = latenciesBesideSlowClients(server.port, page);
    if (quiet.empty() || crowded.empty()) {
        std::fprintf(stderr, "a page request failed\n");
        return 1;
    }

    std::printf("download of a %zu MiB file, %d times: %.0f MiB/s (%zu bytes received)\n", kLargeFileMiB,
                kDownloads, static_cast<double>(received) / (1 << 20) / downloadSeconds, received);
    std::printf("4 KiB page, one connection per request: %.0f requests/s\n", kPageRequests / pageSeconds);
    std::printf("server peak resident memory: %.1f MiB after start, %.1f MiB after the downloads\n",
                static_cast<double>(idleKiB) / 1024, static_cast<double>(peakKiB) / 1024);
    printLatencies("page latency, no other clients", quiet);
    printLatencies("page latency beside 50 idle and 8 trickling connections", crowded);
    // SIGTERM takes the server's sigwait path; the bench exits 0 only when the server also exits
    // 0.
    server.process->signal(SIGTERM);
    return server.process->wait() == 0 ? 0 : 1;
}
