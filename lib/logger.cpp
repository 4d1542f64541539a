/*
 * Appends timestamped, coded lines to a log file and echoes each message to the debug output, all
 * under one process-wide lock. Log filters a message by level and records its code, then hands it
 * to WriteLog. WriteLog picks the file name once, opens or creates the file, appends, closes it
 * and then calls TrimLogFile. TrimLogFile rewrites an oversized file with only its newer lines.
 * The lock covers the work from the echo through the trim. Open, write and trim failures go only
 * to the debug output.
 */
#include "lib/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "lib/date_text.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/suite_folders.h"
#include "lib/system.h"
#include "platform/atomic_file.h"
#include "platform/debug_sink.h"

namespace tw {
namespace {

// One lock for every logger of the process: lines of several threads never
// interleave and a trim never runs while another thread writes.
std::mutex& logLock() {
    // A function-local static is built on first use and is shared by every caller of logLock.
    static std::mutex lock;
    return lock;
}

std::string logLine(TErrorCode code, std::string_view msg) {
    // The fields are separated by tabs and the line ends in CR LF; the code is written as its enum
    // number, so ecError gives 3.
    return "[" + FormatDateTime("dd/mm/yy hh:nn:ss.zzz", Now()) + "]\t" +
           std::to_string(static_cast<int>(code)) + "\t" + std::string(msg) + "\r\n";
}

std::string debugLine(std::string_view msg) {
    // The milliseconds follow a colon here, not the dot used in file lines, and the thread is
    // named by the kernel's thread id.
    return FormatDateTime("hh:nn:ss:zzz ", Now()) + "ThId: " + std::to_string(gettid()) + " - " +
           std::string(msg);
}

// Called right after the failing call, while errno still tells why.
void reportProblem(const std::string& what, const std::string& fileName) {
    // errno is copied into a string first, so the string building that follows cannot replace the
    // reason.
    const std::string reason = std::strerror(errno);
    platform::debugOut("Log file " + fileName + ": " + what + " (" + reason + ")");
}

// Reads the whole file, one element per line; a file that cannot be opened yields no lines.
std::vector<std::string> fileLines(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Lines written with CR LF come back without the CR, because getline splits at the LF
        // only.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The default folder: the per-user data folder, made when missing; the program
// folder only when there is no per-user one.
std::string defaultLogFolder() {
    const std::string folder = SuiteFolder(kDataFolderWord);
    // An empty per-user folder, or one that cannot be created, falls back to the program folder.
    return !folder.empty() && ForceDirs(folder) ? folder : GetAppPath();
}

}  // namespace

void TLogger::Log(std::string_view msg, TDebugLevel level, TErrorCode code) {
    // With the default dlStandard, dlFull messages are skipped and Logcode keeps its previous
    // value.
    if (level > SystemDebugLevel) return;
    Logcode = code;
    WriteLog(msg);
}

void TLogger::WriteLog(std::string_view msg) {
    // An empty message leaves LogMsg as it was, so the previous message is written again.
    if (!msg.empty()) LogMsg = msg;
    if (LogFileName.empty()) LogFileName = defaultLogFolder() + GetDefaultLogFileName();

    // The lock is held from the echo through the trim, so another thread's append never lands in a
    // file that is being rewritten.
    std::lock_guard lock(logLock());
    DebugOut(LogMsg);
    bool created = false;
    // The file is opened without O_CREAT first, so that only the call that actually makes the file
    // writes the "Log file created" line.
    int fd = open(LogFileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL makes creation fail with EEXIST when another process made the file between the
        // two calls; the plain reopen then appends to that file.
        fd = open(LogFileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = open(LogFileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (fd < 0) {
        reportProblem("cannot be opened; the line is lost", LogFileName);
        return;
    }
    const std::string text =
        (created ? logLine(ecInfo, "Log file created") : std::string()) + logLine(Logcode, LogMsg);
    if (!platform::writeAll(fd, text)) reportProblem("cannot be written; the line is lost", LogFileName);
    close(fd);
    // The trim runs after close and still under the lock, so it sees every byte just written.
    TrimLogFile(LogFileName, kMaxLogFileSize);
}

void TLogger::TrimLogFile(const std::string& fileName, int64_t maxSize) {
    struct stat info {};
    // When stat fails or the size is at or below the limit, nothing is done.
    if (stat(fileName.c_str(), &info) != 0 || info.st_size <= maxSize) return;
    std::vector<std::string> lines = fileLines(fileName);
    // Half the lines plus one are dropped: 100 lines drop 51 and keep 49, and 1 line drops 1 and
    // leaves an empty file. The min keeps 0 lines at 0.
    const size_t dropped = std::min(lines.size(), lines.size() / 2 + 1);
    std::string text;
    for (size_t i = dropped; i < lines.size(); ++i) {
        text += lines[i] + "\r\n";
    }

    std::string error;
    // The rewritten file keeps the permission bits of the file it replaces.
    if (!WriteFileText(fileName, text, info.st_mode & 07777, &error))
        platform::debugOut("Log file " + fileName + ": cannot be trimmed: " + error);
}

std::string TLogger::GetDefaultLogFileName() {
    std::error_code error;
    // With the error_code overload, a failed link read gives an empty path, so the program part of
    // the name is then empty rather than the call throwing.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).filename().string();
    return "1-" + program + "-LogFile-" + GetLocalUserName() + "-" + GetLocalComputerName() + ".log";
}

void TLogger::DebugOut(std::string_view msg) const {
    platform::debugOut(debugLine(msg));
}

void TLogger::Trace(std::string_view msg) {
    // Trace builds the same line as DebugOut but needs no instance and does not take logLock.
    platform::debugOut(debugLine(msg));
}

}  // namespace tw
