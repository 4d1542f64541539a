#pragma once

#include <string>
#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/drive_facts.h"
#include "reporter/hardware/source_text.h"

// The physical storage devices (/sys/block entries backed by a device) with their
// partitions, described by sysfs and the udev database.
namespace tw::hardware {

std::vector<StorageFacts> ReadStorages(const HardwareSources& sources, const std::vector<MountEntry>& mounts);

// The name of a partition type as udev reports it: an MBR code ("0x83") or a GPT
// type GUID; empty when it has no name here.
std::string PartitionTypeName(std::string_view type);

}  // namespace tw::hardware
