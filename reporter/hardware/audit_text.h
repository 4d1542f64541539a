#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/date_time.h"

// How the hardware audit writes its values as text.
namespace tw::hardware {

// FilterKeyChars (reporter/core) that keeps "=" as well: S upper-cased, keeping
// only the blank, "&", "(", ")", "-", ".", "/", "=", the digits and the letters.
std::string FilterEnvChars(std::string_view s);

// Text made safe for an attribute-like value: trimmed of blanks and control
// characters, "&", '"', "'", ">" and "<" as entities, line breaks removed, other
// control characters as "_" and every character from 128 on as "&#<code>;".
std::string XmlEscape(std::string_view s);

// A duration in words from its largest non-zero unit down to the seconds:
// 93784 gives "1 Day, 2 Hours, 3 Minutes, 4 Seconds.". A year counts 365.5 days,
// a month 31 and a century 100 years.
std::string DurationInWords(int64_t seconds);

// "1" or "0".
std::string FlagText(bool value);

// The items joined by commas; an item that is empty or holds a blank, a control
// character, a comma or a double quote is put in double quotes, its quotes doubled.
std::string CommaText(std::span<const std::string> items);

// A line split at its last "=": the text before it and the text after it; a line
// without "=" is all name.
std::pair<std::string, std::string> NameAndValue(std::string_view line);

// The name of Code in Names (indexed by code), or "Unknown(<code>)".
std::string NamedCode(std::span<const std::string_view> names, int code);

// The file-system traits of a volume, in the order their flag values double.
enum class FileSystemFlag {
    CasePreservedNames,
    CaseSensitiveSearch,
    UnicodeOnDisk,
    PersistentAcls,
    FileCompression,
    VolumeIsCompressed,
    LongFileNames,
    EncryptionSupported,
    ObjectIds,
    ReparsePoints,
    SparseFiles,
    VolumeQuotas,
};

// The sum of 2 to the power of each flag's position + 1.
int FileFlagsToInt(std::span<const FileSystemFlag> flags);

// A date-time as the user reads it: the short date, and the long time when the time
// of day is not midnight.
std::string DateTimeText(TDateTime value);

// Seconds since 1970 as a local date-time; nothing outside the years 1 to 9999.
std::optional<TDateTime> LocalDateTimeOfUnixTime(int64_t seconds);

}  // namespace tw::hardware
