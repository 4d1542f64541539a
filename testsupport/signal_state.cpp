/*
 * Reads /proc to tell which of SIGTERM and SIGINT a process blocks or ignores, runs a copied probe
 * program to capture the signal state it starts with, and finds processes by a variable in their
 * environment. HeldTerminationSignals decodes the SigBlk and SigIgn hex masks of the text
 * ProcessStatus reads. ProcessMark sets a variable unique to each mark, which children inherit,
 * then scans every /proc/<pid>/environ for that exact entry; its destructor kills whatever still
 * carries it. HoldTerminationSignals changes the signals on construction and puts back the saved
 * state on destruction.
 */
#include "testsupport/signal_state.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testsupport/wait_until.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;

// The one variable name that the mark's constructor, destructor and entry_ all share.
constexpr const char* kMarkName = "TIDEWELL_TEST_MARK";

// Whole file as bytes; a file that cannot be opened, such as the status of a process that has
// ended, gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of a "Name:\tvalue" line of a status text; empty when there is none.
std::string statusField(const std::string& status, const std::string& name) {
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        // The colon is part of the prefix, so asking for "SigB" does not match a "SigBlk:" line.
        if (line.rfind(name + ":", 0) != 0) continue;
        // Skips the blanks after the colon: "SigBlk:\t0000000000004000" gives "0000000000004000".
        const std::size_t start = line.find_first_not_of(" \t", name.size() + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

}  // namespace

std::string HeldTerminationSignals(const std::string& status) {
    const struct {
        const char* field;
        const char* how;
    } masks[] = {{"SigBlk", "blocked"}, {"SigIgn", "ignored"}};
    std::string held;
    for (const auto& mask : masks) {
        const std::string bits = statusField(status, mask.field);
        // A missing mask returns a text that is not empty, so callers that only test for empty
        // treat it as held.
        if (bits.empty()) return "no signal masks in the status";
        const unsigned long long set = std::stoull(bits, nullptr, 16);
        for (const auto& [number, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
            // Bit n-1 stands for signal n: SIGTERM (15) is 0x4000 and SIGINT (2) is 0x2, so
            // "SigIgn: ...0002" gives "SIGINT ignored".
            if ((set & (1ull << (number - 1))) == 0) continue;
            if (!held.empty()) held += ", ";
            held += std::string(name) + " " + mask.how;
        }
    }
    return held;
}

std::string ProcessStatus(pid_t pid) {
    return fileText("/proc/" + std::to_string(pid) + "/status");
}

SignalProbe::SignalProbe(std::string path) : path_(std::move(path)) {
    // The record is removed last, so awaitStatus only sees a record written by a start after
    // construction; owner_all makes the copy executable.
    fs::create_directories(fs::path(path_).parent_path());
    fs::copy_file(SIGNAL_PROBE, path_, fs::copy_options::overwrite_existing);
    fs::permissions(path_, fs::perms::owner_all);
    fs::remove(path_ + ".status");
}

std::string SignalProbe::awaitStatus(std::chrono::milliseconds timeout) const {
    const std::string record = path_ + ".status";
    if (!WaitUntil([&] { return fs::exists(record); }, timeout)) return {};
    return fileText(record);
}

std::string SignalProbe::statusWhenForked() const {
    // The child execs at once without touching its signals, so the probe starts with this
    // process's mask and dispositions; 127 reports a failed exec.
    const pid_t child = fork();
    if (child == 0) {
        execl(path_.c_str(), path_.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    // If exec failed no record is written, and awaitStatus returns empty only after its default
    // timeout.
    waitpid(child, &status, 0);
    return awaitStatus();
}

ProcessMark::ProcessMark() {
    static int made = 0;
    // Pid plus a per-process counter, e.g. "4321-2" for the second mark, keeps consecutive marks
    // of one process apart.
    const std::string value = std::to_string(getpid()) + "-" + std::to_string(++made);
    entry_ = std::string(kMarkName) + "=" + value;
    setenv(kMarkName, value.c_str(), 1);
}

ProcessMark::~ProcessMark() {
    // Unset first so nothing started from here on is marked, then each process still carrying the
    // mark is killed.
    unsetenv(kMarkName);
    for (const pid_t pid : processes())
        kill(pid, SIGKILL);
}

std::vector<pid_t> ProcessMark::processes() const {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        // Only the numeric entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        // This process carries the mark itself and must not be listed or killed.
        if (pid == getpid()) continue;
        // The environment is NUL-separated; an unreadable environ reads as empty and is skipped.
        std::istringstream environment(fileText(entry.path() / "environ"));
        for (std::string variable; std::getline(environment, variable, '\0');) {
            // The whole entry must match, so the mark "4321-1" does not match "4321-12".
            if (variable == entry_) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

std::vector<std::string> ProcessMark::holdingTerminationSignals() const {
    std::vector<std::string> holding;
    for (const pid_t pid : processes()) {
        const std::string status = ProcessStatus(pid);
        if (status.empty()) continue;  // gone meanwhile
        if (const std::string held = HeldTerminationSignals(status); !held.empty())
            holding.push_back(std::to_string(pid) + " " + statusField(status, "Name") + ": " + held);
    }
    return holding;
}

HoldTerminationSignals::HoldTerminationSignals() {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    // The mask change is for the calling thread only, the SIGINT disposition for the whole
    // process; both earlier states are saved for the destructor.
    pthread_sigmask(SIG_BLOCK, &term, &mask_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &interrupt_);
}

HoldTerminationSignals::~HoldTerminationSignals() {
    // Restored in the reverse order of the constructor.
    sigaction(SIGINT, &interrupt_, nullptr);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
}

}  // namespace tw::testing
