// MD5File's throughput beside md5sum's on the same 1 GiB file, read from the page
// cache by both: each is timed three times, alternating, and the best run counts.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/files.h"
#include "reporter/core/md5_file.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = size_t{1} << 30;
constexpr int kRounds = 3;

// A file of pseudo-random bytes with no holes, so both tools really read it all.
bool makeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::vector<uint64_t> block((size_t{1} << 20) / sizeof(uint64_t));
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    bool ok = true;
    for (size_t written = 0; ok && written < kFileSize; written += block.size() * sizeof(uint64_t)) {
        for (uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        const size_t bytes = block.size() * sizeof(uint64_t);
        ok = write(fd, block.data(), bytes) == static_cast<ssize_t>(bytes);
    }
    return close(fd) == 0 && ok;
}

// md5sum's digest of the file, or empty when it could not run.
std::string md5sum(const std::string& path) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    const char* argv[] = {"md5sum", path.c_str(), nullptr};
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, "md5sum", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; started == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return output.substr(0, 32);
}

std::string ours(const std::string& path) {
    const auto digest = tw::MD5File(path);
    return digest ? tw::MD5DigestToHex(*digest) : std::string();
}

// One run of Hash, in seconds; Digest gets what it gave.
template <typename Hash>
double timed(Hash hash, const std::string& path, std::string& digest) {
    const auto start = Clock::now();
    digest = hash(path);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const std::string path = tw::GetTempFolder() + "md5-bench.bin";
    if (!makeFile(path)) {
        std::fprintf(stderr, "md5_bench: cannot write %s\n", path.c_str());
        return 1;
    }
    std::string digest;
    std::string reference = md5sum(path);  // also brings the file into the page cache
    if (reference.empty()) {
        std::fprintf(stderr, "md5_bench: md5sum did not run\n");
        unlink(path.c_str());
        return 1;
    }
    double oursBest = 1e9;
    double theirsBest = 1e9;
    bool agree = true;
    for (int round = 0; round < kRounds; ++round) {
        oursBest = std::min(oursBest, timed(ours, path, digest));
        agree = agree && digest == reference;
        theirsBest = std::min(theirsBest, timed(md5sum, path, digest));
        agree = agree && digest == reference;
    }
    unlink(path.c_str());

    const double mib = static_cast<double>(kFileSize) / (1 << 20);
    std::printf("MD5 of a 1 GiB file from the page cache, best of %d runs each\n", kRounds);
    std::printf("  MD5File  %8.1f MiB/s  (%.3f s)\n", mib / oursBest, oursBest);
    std::printf("  md5sum   %8.1f MiB/s  (%.3f s)\n", mib / theirsBest, theirsBest);
    std::printf("  MD5File / md5sum = %.2fx (goal: at least 1.0x)\n", theirsBest / oursBest);
    std::printf("  digests %s: %s\n", agree ? "agree" : "DIFFER", reference.c_str());
    return agree ? 0 : 1;
}
