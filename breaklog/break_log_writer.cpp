/*
 * Appends break events as text records to one log file per month under a data folder, and recovers
 * from a log that cannot be loaded or extended. Append groups the events by their month file.
 * Before it writes into the current month's file it calls rollOver, which at most once per month
 * moves a log left there from an earlier month to that month's name, or appends its records to
 * that file. appendRecords writes through ClusterListAppender; when the appender reports the file
 * as damaged, moveAside renames it and the write is tried once more. Each failure leaves its
 * reason in error_, and notices go to the optional sink.
 */
#include "breaklog/break_log_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "breaklog/cluster_list.h"
#include "breaklog/cluster_list_writer.h"
#include "breaklog/file_io.h"
#include "lib/files.h"

namespace tw {
namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// One number per month, so that months compare regardless of the day and consecutive months differ
// by one: year 1 month 12 gives 24, year 2 month 1 gives 25.
int monthNumber(TDateTime date) {
    const DateParts parts = DecodeDate(date);
    return parts.year * 12 + parts.month;
}

// Why a file is no log of ours, without the file's name in front.
std::string problemOf(const std::string& path, const std::string& error) {
    // The "path: " prefix is cut only when the error starts with it, so the notice does not name
    // the file twice; any other message is kept whole.
    const std::string prefix = path + ": ";
    return error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
}

}  // namespace

BreakLogWriter::BreakLogWriter(DataPathSource dataPath, Clock clock, NoticeSink notices)
    : dataPath_(std::move(dataPath)), clock_(std::move(clock)), notices_(std::move(notices)) {
    // The field definitions are built once here and shared by every appender this writer creates.
    AddBreakLogFields(fields_);
}

bool BreakLogWriter::moveAside(const std::string& path, const std::string& problem) {
    std::string error;
    // The clock time goes into the moved-aside name. On failure the two reasons are joined into
    // error_ and the sink is not called.
    const std::optional<std::string> aside = MoveAsideDamaged(path, clock_(), &error);
    if (!aside) {
        error_ = problemOf(path, problem) + "; " + error;
        return false;
    }
    // The notice gives only the part after the last '/'; with no '/', rfind yields npos and npos +
    // 1 wraps to 0, so the whole name is used.
    const std::string notice = "The break log " + path + " could not be used (" + problemOf(path, problem) +
                               "); it was moved aside as " + aside->substr(aside->rfind('/') + 1) +
                               " and a new log was started.";
    if (notices_) notices_(notice);
    return true;
}

bool BreakLogWriter::appendRecords(const std::string& path, const std::vector<std::string>& records) {
    ClusterListAppender appender(path, kBreakLogDataSetID, fields_);
    if (appender.Append(records)) return true;
    // Only a damaged log is recovered; any other failure is reported unchanged.
    if (appender.LastFailure() != ClusterListAppender::Failure::damaged) {
        error_ = appender.LastError();
        return false;
    }
    if (!moveAside(path, appender.LastError())) return false;
    // After the move, the same appender is tried once more; a second failure of any kind is
    // reported, not retried.
    if (appender.Append(records)) return true;
    error_ = appender.LastError();
    return false;
}

bool BreakLogWriter::rollOver(const std::string& dataPath, TDateTime now) {
    // Every later call in the same month returns here without touching the disk.
    if (currentMonthChecked_ == monthNumber(now)) return true;
    const std::string current = MonthFileName(dataPath, now, now);
    if (fileExists(current)) {
        std::string error;
        bool tooLarge = false;
        // The read is capped at kMaxTableFileBytes. A file over the cap yields no bytes with
        // tooLarge set, and is then moved aside as unusable instead of being reported as an error.
        const std::optional<std::string> bytes = ReadFileBytes(current, error, kMaxTableFileBytes, &tooLarge);
        if (!bytes && !tooLarge) {
            error_ = error;
            return false;
        }
        TClusterList log;
        if (!bytes || !log.LoadFromBytes(*bytes, current)) {
            // The reason is the load error when bytes were read, else the read error.
            if (!moveAside(current, bytes ? log.LastError().Message : error)) return false;
        } else if (log.RecordCount() > 0) {
            // The first record's Year and Month decide which month the file belongs to; a log with
            // no records is left as it is.
            const TClusterItem* year = log.FindField("Year");
            const TClusterItem* month = log.FindField("Month");
            // Day 1 is used only to check that the pair forms a date; a missing field or an
            // invalid pair gives no date.
            const auto firstDay = year && month ? TryEncodeDate(static_cast<int>(year->AsInteger()),
                                                                static_cast<int>(month->AsInteger()), 1)
                                                : std::nullopt;
            if (!firstDay) {
                if (!moveAside(current, "its first record has no valid Year and Month")) return false;
            } else if (monthNumber(*firstDay) != monthNumber(now)) {
                const std::string earlier = MonthFileName(dataPath, *firstDay, now);
                if (fileExists(earlier)) {
                    // When the earlier month's file already exists, its records are extended with
                    // these, and the current file is removed only after that append succeeds.
                    if (!appendRecords(earlier, log.Records())) return false;
                    ::unlink(current.c_str());
                } else if (::rename(current.c_str(), earlier.c_str()) != 0) {
                    error_ =
                        "Cannot rename \"" + current + "\" to \"" + earlier + "\". " + std::strerror(errno);
                    return false;
                }
            }
        }
    }
    // Recorded only on success, so after a failure the next call checks the file again.
    currentMonthChecked_ = monthNumber(now);
    return true;
}

std::string BreakLogWriter::dataFolder() {
    // A missing source and an empty path both fail here, before any file is touched.
    const std::string folder = dataPath_ ? dataPath_() : std::string();
    if (folder.empty()) {
        error_ = "The break logs have no data folder";
        return {};
    }
    const std::string dataPath = AddTrailingBackslash(folder);
    if (!ForceDirs(dataPath)) {
        error_ = "Cannot create the data folder \"" + dataPath + "\"";
        return {};
    }
    return dataPath;
}

bool BreakLogWriter::RollOver() {
    const std::string dataPath = dataFolder();
    return !dataPath.empty() && rollOver(dataPath, clock_());
}

bool BreakLogWriter::Append(const std::vector<BreakEvent>& events) {
    const std::string dataPath = dataFolder();
    if (dataPath.empty()) return false;
    const TDateTime now = clock_();
    // Events of one month go into one write.
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    for (const BreakEvent& event : events) {
        std::string path = MonthFileName(dataPath, event.When, now);
        // Only consecutive events of one month share an entry: months A, A, B, A give three
        // entries, and A's file is written twice.
        if (files.empty() || files.back().first != path)
            files.emplace_back(std::move(path), std::vector<std::string>{});
        files.back().second.push_back(BreakLogRecord(event));
    }
    for (const auto& [path, records] : files) {
        // The rollover runs only before a write into the current month's file, so a leftover
        // earlier log is moved before new records join it.
        if (path == MonthFileName(dataPath, now, now) && !rollOver(dataPath, now)) return false;
        if (!appendRecords(path, records)) return false;
    }
    return true;
}

}  // namespace tw
