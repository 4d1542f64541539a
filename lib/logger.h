#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The suite's log: timestamped lines appended to a text file, filtered by a debug
// level, each carrying a numeric code, mirrored to the debug output; the file is
// kept below 60 KB by dropping its older half. A line reads
//   [05/03/08 14:07:09.046]<TAB>1<TAB>message<CR><LF>
// with the locale's date and time separators. Problems with the file never reach
// the caller: the line then goes to the debug output only.
namespace tw {

enum TDebugLevel { dlUnknown, dlBasic, dlStandard, dlFull };
enum TErrorCode { ecUnknown, ecInfo, ecWarning, ecError };

class TLogger {
  public:
    // The size above which a write trims the file.
    static constexpr int64_t kMaxLogFileSize = 61440;

    TLogger() = default;
    virtual ~TLogger() = default;

    // Full path of the log file; when empty at the first write it becomes the
    // default name in the per-user data folder.
    std::string LogFileName;
    // The message of the last line written (or to be written).
    std::string LogMsg;
    // The code of the next line.
    TErrorCode Logcode = ecUnknown;
    // The highest level written.
    TDebugLevel SystemDebugLevel = dlStandard;

    // Writes Msg with Code when Level is not above SystemDebugLevel; otherwise
    // changes nothing.
    void Log(std::string_view msg, TDebugLevel level, TErrorCode code);
    // Writes one line with Logcode; an empty Msg writes LogMsg again. A new file
    // starts with the line "Log file created" (code 1).
    void WriteLog(std::string_view msg);
    // When the file is larger than MaxSize bytes, drops its first half of lines and
    // one more (100 lines leave 49); the rest is written to a new file that replaces it.
    static void TrimLogFile(const std::string& fileName, int64_t maxSize);
    // "1-<program file>-LogFile-<user>-<computer>.log"
    static std::string GetDefaultLogFileName();
    // Sends "hh:nn:ss:zzz ThId: <thread> - <Msg>" to the debug output.
    void DebugOut(std::string_view msg) const;
    // The same line as DebugOut, without a logger and without taking the log lock.
    static void Trace(std::string_view msg);
};

}  // namespace tw
