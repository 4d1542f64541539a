/*
 * Reads and writes the 16-byte measurement record file through ReadFileText and WriteFileText,
 * turning their failures into Missing, Refused or false with a message that names the path. A read
 * copies into the caller's record only once the content is exactly 16 bytes. A write leaves alone
 * any existing entry at the path that is not a regular 16-byte file.
 */
#include "console/health/core/workstation_record.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "lib/file_text.h"

namespace tw {
namespace {

// Body measurements are the user's own; only the console reads them.
constexpr mode_t kRecordFileMode = 0600;

// Error may be null, and then the message is dropped.
void setError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

std::string refused(const std::string& path, const std::string& why) {
    return "The workstation record " + path + " " + why + "; it was not read and is left as it is.";
}

}  // namespace

TRecordRead ReadMeasureRecord(const std::string& path, TMeasureRecord& record, std::string* error) {
    int reason = 0;
    // The read is limited to the record size. Reason is expected to be EFBIG when the file holds
    // more and ENOENT when it is absent.
    const std::optional<std::string> content = ReadFileText(path, kMeasureRecordSize, &reason);
    if (!content) {
        if (reason == ENOENT) return TRecordRead::Missing;
        if (reason == EFBIG) {
            setError(error, refused(path, "is longer than " + std::to_string(kMeasureRecordSize) + " bytes"));
        } else {
            setError(error, refused(path, "cannot be read (" + std::string(std::strerror(reason)) + ")"));
        }
        return TRecordRead::Refused;
    }
    if (content->size() != kMeasureRecordSize) {
        setError(error, refused(path, "is " + std::to_string(content->size()) + " bytes long instead of " +
                                          std::to_string(kMeasureRecordSize)));
        return TRecordRead::Refused;
    }
    std::memcpy(record.data(), content->data(), kMeasureRecordSize);
    return TRecordRead::Loaded;
}

bool WriteMeasureRecord(const std::string& path, const TMeasureRecord& record, std::string* error) {
    struct stat info {};
    // lstat reports a symbolic link or folder itself rather than its target, so either is refused.
    // When lstat fails, as for a missing file, the write goes ahead.
    if (lstat(path.c_str(), &info) == 0 &&
        (!S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) != kMeasureRecordSize)) {
        setError(error, "Cannot save the workstation record: " + path + " is not a record of " +
                            std::to_string(kMeasureRecordSize) +
                            " bytes, so it was left as it is. Move it aside to save new measurements.");
        return false;
    }
    std::string reason;
    const std::string_view bytes(reinterpret_cast<const char*>(record.data()), record.size());
    if (WriteFileText(path, bytes, kRecordFileMode, &reason)) return true;
    setError(error, "Cannot save the workstation record " + path + ": " + reason);
    return false;
}

}  // namespace tw
