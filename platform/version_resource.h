#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A program's version resource: named texts the build writes into the program
// file, read back from any program file. The resource is the section
// .tidewell_version of the ELF file, a list of NUL-terminated path and value
// pairs such as "\VarFileInfo\Translation" "040904e4" and
// "\StringFileInfo\040904e4\FileVersion" "1.0.0" (cmake: tidewell_version_resource).
namespace tw::platform {

// A macro as well, for the section attribute of the build's generated source.
#define TIDEWELL_VERSION_RESOURCE_SECTION ".tidewell_version"
inline constexpr const char* kVersionResourceSection = TIDEWELL_VERSION_RESOURCE_SECTION;
// Larger sections are not read.
inline constexpr std::size_t kMaxVersionResourceSize = 64 * 1024;

// The resource's bytes; nothing when the file cannot be read, is no 64-bit ELF
// file or has no such section.
std::optional<std::string> ReadVersionResource(const std::string& fileName);

// The value at Path in a resource; nothing when it has none.
std::optional<std::string> QueryVersionValue(std::string_view resource, std::string_view path);

}  // namespace tw::platform
