#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Copies one file in blocks, or every file matching a mask (optionally through
// subfolders) into a target folder, with events before each file, progress, a
// transfer rate, error responses and cancelling. The report uses the folder copy
// as an enumerator: its before-copy handler reads each file and skips it.
//
// A copy is written to a temporary file beside the destination and renamed over
// it when complete, so a failed or cancelled copy never leaves a truncated file.
// Folders are made only for a file that is actually copied; a walk over the
// source follows the rules of WalkFiles (regular files only, no links followed).
namespace tw {

enum TCopyErrorResponse { erIgnore, erSkip, erAbort };
// The answer to a destination that cannot be written, where a user would be asked.
enum TCopyRetryAnswer { raAbort, raRetry, raIgnore };

// What CopyOneFile did.
enum TCopyResult : int {
    crSkipped = 0,       // skipped by OnNewFile or OnBeforeCopy
    crErrorSkipped = 1,  // skipped after an error (erSkip)
    crCopied = 2,
    crIgnored = 3,  // the destination is this program's own file, or the error was ignored
    crAborted = 4,  // by an error response, an answer, or a failure inside a handler
};

using TCopyError = std::function<void(const std::string& fileName, const std::string& destName,
                                      uint8_t errNum, std::string& msg)>;
using TCopyError2 = std::function<void(const std::string& fileName, const std::string& destName,
                                       uint8_t error, std::string& msg, TCopyErrorResponse& response)>;
using TCancelEvent = std::function<void(bool& cancel)>;
using TNewFile = std::function<void(const std::string& fileName, bool& skip)>;
using TCopyEvent = std::function<void(const std::string& fileName, std::string& destName, bool& skip)>;
using TProgressEvent = std::function<void(double bytesPerSec, int64_t currentPos, int64_t totalSize)>;
using TCopyAskUser = std::function<TCopyRetryAnswer(const std::string& fileName, const std::string& destName,
                                                    const std::string& msg)>;

class TVettFileCopier {
  public:
    TVettFileCopier();

    // Error report, used when OnError2 is not set.
    TCopyError OnError;
    // Error report with a response; without either handler the response is erIgnore.
    TCopyError2 OnError2;
    // Asked when a cancel is pending; it may clear the request.
    TCancelEvent OnCancel;
    int BlockSize = 24576;
    // May skip a file before anything else.
    TNewFile OnNewFile;
    // May change the destination or skip the file.
    TCopyEvent OnBeforeCopy;
    // Progress of one file: the rate in KB per second, bytes done, file size.
    TProgressEvent OnProgress;
    // Progress of a folder copy: 0, files handled, number of files.
    TProgressEvent OnXCopyProgress;
    // Answers for an ignored destination error (Abort, Retry or Ignore); without
    // it the file is ignored (crIgnored).
    TCopyAskUser OnAskUser;
    // Give the copy the source's modification and access times.
    bool KeepFileDate = false;
    // Make the target folders also for subfolders without matching files.
    bool XCopyEmptyFolders = false;
    // Seconds on a steady clock, for the rate; tests put their own.
    std::function<double()> Clock;

    // Copies FileName to Target (a file name, or an existing folder to copy into).
    // A source that cannot be opened gives "Cannot open " + FileName to the error
    // handler: erSkip gives crErrorSkipped, erAbort and erIgnore crAborted.
    TCopyResult CopyOneFile(const std::string& fileName, const std::string& target);

    // Copies every file matching SourceMask's name part in its folder (and with
    // Recursive in its subfolders, into the same subfolders of TargetFolder).
    // Files whose extension (with its point) is one of the ';'-separated
    // ExcludedExtensions, in any case, are passed over; with Sort the files go in
    // case-blind path order. With an empty TargetFolder nothing can be copied: a
    // file not skipped by a handler meets a destination error. False when the
    // source folder cannot be read, a cancel stood, or a file's copy was aborted.
    bool XCopy(const std::string& sourceMask, const std::string& targetFolder,
               std::string_view excludedExtensions, bool sort, bool recursive);

    // Asks a running folder copy to stop before its next file; any thread may call it.
    void CancelCopy() { cancel_ = true; }

    // The message of the last error or handler failure.
    const std::string& LastError() const { return lastError_; }

  private:
    TCopyResult copyFile(const std::string& fileName, std::string destination);
    TCopyResult copyData(const std::string& fileName, const std::string& destination, int sourceFd);
    TCopyErrorResponse doCopyError(const std::string& fileName, const std::string& destName, int error,
                                   std::string& msg);
    void doCopyProgress(int64_t bytesRead, int64_t position, int64_t total);
    void restartRate();

    std::atomic<bool> cancel_ = false;
    bool inXCopy_ = false;
    double rate_ = 0;           // KB per second
    int64_t bytesCounted_ = 0;  // since the last rate computation
    double lastRateTime_ = 0;
    std::string lastError_;
};

}  // namespace tw
