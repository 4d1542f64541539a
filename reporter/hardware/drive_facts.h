#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/source_text.h"

// The mounted volumes: the drives of the audit.
namespace tw::hardware {

struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;        // the part of the file system mounted
    std::string mountPoint;  // octal escapes decoded
    std::string options;
    std::string fileSystem;
    std::string source;
    std::string superOptions;
};

// The lines of /proc/self/mountinfo that parse.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The volumes a person counts as drives: those on a block device, and network
// shares, in mount order; each mount point once (the last mount over it wins),
// bind mounts of a listed volume and application images left out.
std::vector<MountEntry> DriveMounts(const std::vector<MountEntry>& mounts);

// The traits of a file system as the volume flags name them.
std::vector<FileSystemFlag> FileSystemFlags(const MountEntry& mount);

std::vector<DriveFacts> ReadDrives(const HardwareSources& sources, const std::vector<MountEntry>& mounts);

}  // namespace tw::hardware
