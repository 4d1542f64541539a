#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/hardware/hardware_sources.h"

// Small readers shared by the areas of the hardware audit.
namespace tw::hardware {

// What went wrong while an area was read; the audit logs each and goes on.
using Problems = std::vector<std::string>;

// A whole number, blanks around it allowed; nothing for anything else.
std::optional<int64_t> ParseInteger(std::string_view text, int base = 10);
std::optional<uint64_t> ParseUnsigned(std::string_view text, int base = 10);

// A one-value file such as a sysfs attribute, trimmed; empty when unreadable.
std::string ReadValue(const HardwareSources& sources, const std::string& path);
std::optional<int64_t> ReadInteger(const HardwareSources& sources, const std::string& path, int base = 10);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(std::string_view text);

// "key : value" lines (cpuinfo, meminfo): keys and values trimmed.
std::vector<std::pair<std::string, std::string>> ColonFields(std::string_view text);

// The properties of a device in the udev database (/run/udev/data/<id>), such as
// ID_MODEL, from its "E:" lines; empty when it has no entry.
std::map<std::string, std::string> UdevProperties(const HardwareSources& sources,
                                                  const std::string& deviceId);
// A property udev stores with "\x20"-style escapes (ID_FS_LABEL_ENC), decoded.
std::string DecodeUdevText(std::string_view text);
// The value of Key, else of its escaped form Key_ENC decoded, else empty.
std::string UdevText(const std::map<std::string, std::string>& properties, const std::string& key);

}  // namespace tw::hardware
