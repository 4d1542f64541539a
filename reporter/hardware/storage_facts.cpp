/*
 * Describes each block device that has a device behind it: model, serial number, revision, sector
 * size, capacity, SMART and optical flags, and partitions. ReadStorages lists /sys/block,
 * storageOf reads one disk from its sysfs folder and udev entry, and partitionsOf does the same
 * for each partition folder, adding a mount point from the mount list the caller passes in.
 * Partition types are named through PartitionTypeName's two tables.
 */
#include "reporter/hardware/storage_facts.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "lib/strings.h"
#include "reporter/core/filter_key_chars.h"

namespace tw::hardware {
namespace {

// Unit of the sysfs start and size counts, whatever the device's logical block size: a size of
// 2048 means 1048576 bytes.
constexpr uint64_t kSectorBytes = 512;

struct TypeName {
    std::string_view type;
    std::string_view name;
};

// MBR codes in the short lowercase form PartitionTypeName reduces a code to, with no leading
// zeros.
constexpr TypeName kMbrTypes[] = {{"0x1", "FAT12"},
                                  {"0x4", "FAT16 <32M"},
                                  {"0x5", "Extended"},
                                  {"0x6", "FAT16"},
                                  {"0x7", "HPFS/NTFS/exFAT"},
                                  {"0xb", "W95 FAT32"},
                                  {"0xc", "W95 FAT32 (LBA)"},
                                  {"0xe", "W95 FAT16 (LBA)"},
                                  {"0xf", "W95 Extended (LBA)"},
                                  {"0x27", "Hidden NTFS WinRE"},
                                  {"0x82", "Linux swap"},
                                  {"0x83", "Linux"},
                                  {"0x85", "Linux extended"},
                                  {"0x8e", "Linux LVM"},
                                  {"0xa5", "FreeBSD"},
                                  {"0xa8", "Darwin UFS"},
                                  {"0xaf", "HFS / HFS+"},
                                  {"0xee", "GPT"},
                                  {"0xef", "EFI (FAT-12/16/32)"},
                                  {"0xfd", "Linux raid autodetect"}};

constexpr TypeName kGptTypes[] = {{"c12a7328-f81f-11d2-ba4b-00a0c93ec93b", "EFI System"},
                                  {"21686148-6449-6e6f-744e-656564454649", "BIOS boot"},
                                  {"0fc63daf-8483-4772-8e79-3d69d8477de4", "Linux filesystem"},
                                  {"0657fd6d-a4ab-43c4-84e5-0933c84b4f4f", "Linux swap"},
                                  {"e6d6d379-f507-44c2-a23c-238f2a3df928", "Linux LVM"},
                                  {"a19d880f-05fc-4d3b-a006-743f0f84911e", "Linux RAID"},
                                  {"4f68bce3-e8cd-4db1-96e7-fbcaf984b709", "Linux root (x86-64)"},
                                  {"44479540-f297-41b2-9af7-d131d5f0458a", "Linux root (x86)"},
                                  {"b921b045-1df0-41c3-af44-4c6f280d3fae", "Linux root (ARM-64)"},
                                  {"933ac7e1-2eb4-4f13-b844-0e14e2aef915", "Linux home"},
                                  {"bc13c2ff-59e6-4262-a352-b275fd6f7172", "Linux extended boot"},
                                  {"ebd0a0a2-b9e5-4433-87c0-68b6b72699c7", "Microsoft basic data"},
                                  {"e3c9e316-0b5c-4db8-817d-f92df00215ae", "Microsoft reserved"},
                                  {"de94bba4-06d1-4d40-a16a-bfd50179d6ac", "Windows recovery environment"},
                                  {"48465300-0000-11aa-aa11-00306543ecac", "Apple HFS/HFS+"},
                                  {"7c3457ef-0000-11aa-aa11-00306543ecac", "Apple APFS"}};

// Where udev's optical drive flags stand in the document's order of abilities.
constexpr std::string_view kOpticalFlags[kOpticalAbilities] = {
    "ID_CDROM_CD",  "ID_CDROM_CD",      "ID_CDROM_CD_R",  "ID_CDROM_CD_RW",  "ID_CDROM_DVD",
    "ID_CDROM_DVD", "ID_CDROM_DVD_RAM", "ID_CDROM_DVD_R", "ID_CDROM_DVD_RAM"};

// The udev database names a block device by "b" and its major:minor number, so a dev file reading
// 8:0 gives b8:0; an unreadable dev file gives an empty id, which UdevProperties rejects.
std::string udevId(const HardwareSources& sources, const std::string& folder) {
    const std::string number = ReadValue(sources, folder + "/dev");
    return number.empty() ? std::string() : "b" + number;
}

// Three states: no value when udev lacks the key, true only for the text "1", false for any other
// value.
std::optional<bool> udevFlag(const std::map<std::string, std::string>& udev, const std::string& key) {
    const auto found = udev.find(key);
    if (found == udev.end()) return std::nullopt;
    return found->second == "1";
}

std::string firstOf(std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) {
        if (!text.empty()) return text;
    }
    return {};
}

// Where the device numbered Number ("8:1") is mounted; its own root preferred.
std::string mountPointOf(const std::vector<MountEntry>& mounts, const std::string& number) {
    // A mount of the device's own root wins at once; otherwise the first matching mount point is
    // kept. An empty Number matches nothing and gives an empty string.
    std::string found;
    for (const MountEntry& mount : DriveMounts(mounts)) {
        if (std::to_string(mount.major) + ":" + std::to_string(mount.minor) != number) continue;
        if (mount.root == "/") return mount.mountPoint;
        if (found.empty()) found = mount.mountPoint;
    }
    return found;
}

PartitionRecordFacts partitionRecord(const HardwareSources& sources, const std::string& folder, int number,
                                     const std::map<std::string, std::string>& udev) {
    PartitionRecordFacts record;
    record.number = number;
    // An unreadable start or size counts as 0. A start of 2048 gives a starting offset of 1048576
    // bytes, while hiddenSectors keeps the raw 2048.
    const uint64_t start = ParseUnsigned(ReadValue(sources, folder + "/start")).value_or(0);
    record.startingOffset = start * kSectorBytes;
    record.length = ParseUnsigned(ReadValue(sources, folder + "/size")).value_or(0) * kSectorBytes;
    record.hiddenSectors = start;
    const std::string scheme = UdevText(udev, "ID_PART_ENTRY_SCHEME");
    const std::string type = LowerCase(UdevText(udev, "ID_PART_ENTRY_TYPE"));
    // udev writes the entry flags in hexadecimal; missing or unparsable flags count as none set.
    const uint64_t flags = ParseUnsigned(UdevText(udev, "ID_PART_ENTRY_FLAGS"), 16).value_or(0);
    record.typeName = PartitionTypeName(type);
    // Any other scheme, or none, leaves kind and bootable as the record starts them, with only the
    // type name set.
    if (scheme == "gpt") {
        record.kind = "GPT";
        record.bootable = flags & 0x4;  // the legacy BIOS bootable attribute
    } else if (scheme == "dos") {
        // Numbers 1 to 4 are the MBR's primary slots, so any number above 4 is Logical whatever
        // its type; among the first four, the container codes 0x5, 0xf and 0x85 make it Extended.
        const bool extended = type == "0x5" || type == "0xf" || type == "0x85";
        record.kind = number > 4 ? "Logical" : extended ? "Extended" : "Primary";
        record.bootable = flags & 0x80;
    }
    return record;
}

std::vector<PartitionFacts> partitionsOf(const HardwareSources& sources, const std::string& disk,
                                         const std::vector<MountEntry>& mounts) {
    const std::string folder = "/sys/block/" + disk;
    std::vector<std::pair<int, PartitionFacts>> numbered;
    for (const std::string& entry : sources.ListFolder(folder)) {
        const std::string partitionFolder = folder + "/" + entry;
        // Partition folders carry their disk's name (sda1 under sda); other entries are skipped,
        // as is any folder without a readable partition number.
        if (!entry.starts_with(disk)) continue;
        const std::optional<int64_t> number = ReadInteger(sources, partitionFolder + "/partition");
        if (!number) continue;
        PartitionFacts partition;
        partition.name = entry;
        partition.mountPoint = mountPointOf(mounts, ReadValue(sources, partitionFolder + "/dev"));
        partition.record = partitionRecord(sources, partitionFolder, static_cast<int>(*number),
                                           UdevProperties(sources, udevId(sources, partitionFolder)));
        numbered.emplace_back(static_cast<int>(*number), std::move(partition));
    }
    // The listing order is not relied upon: sorting by number puts 2 before 10, where names would
    // put sda10 before sda2.
    std::ranges::sort(numbered, {}, &std::pair<int, PartitionFacts>::first);
    std::vector<PartitionFacts> partitions;
    for (auto& entry : numbered)
        partitions.push_back(std::move(entry.second));
    // A file system on the whole disk is its one logical drive.
    if (partitions.empty()) {
        // A disk with no partition folders but a mounted file system gets one entry named after
        // the disk, with no partition record; an unmounted bare disk gets none.
        const std::string mountPoint = mountPointOf(mounts, ReadValue(sources, folder + "/dev"));
        if (!mountPoint.empty()) partitions.push_back({disk, mountPoint, std::nullopt});
    }
    return partitions;
}

StorageFacts storageOf(const HardwareSources& sources, const std::string& disk,
                       const std::vector<MountEntry>& mounts) {
    const std::string folder = "/sys/block/" + disk;
    const std::string device = folder + "/device";
    const auto udev = UdevProperties(sources, udevId(sources, folder));
    StorageFacts storage;
    // Each field takes the first non-empty source in the listed order: sysfs leads for model and
    // revision, udev for the serial, and a disk with no model is named after its block name, such
    // as sda.
    storage.model = firstOf({ReadValue(sources, device + "/model"), UdevText(udev, "ID_MODEL")});
    storage.name = firstOf({storage.model, disk});
    storage.serialNumber =
        FilterKeyChars(firstOf({UdevText(udev, "ID_SERIAL_SHORT"), ReadValue(sources, device + "/serial"),
                                ReadValue(sources, folder + "/serial")}));
    storage.revision = firstOf({ReadValue(sources, device + "/rev"),
                                ReadValue(sources, device + "/firmware_rev"), UdevText(udev, "ID_REVISION")});
    if (const std::optional<int64_t> type = ReadInteger(sources, device + "/type"))
        storage.deviceType = static_cast<int>(*type);
    // A zero, negative or unreadable block size leaves bytesPerSector as it was.
    if (const std::optional<int64_t> sector = ReadInteger(sources, folder + "/queue/logical_block_size");
        sector && *sector > 0)
        storage.bytesPerSector = static_cast<uint64_t>(*sector);
    if (const std::optional<uint64_t> sectors = ParseUnsigned(ReadValue(sources, folder + "/size")))
        storage.capacity = *sectors * kSectorBytes;
    // SMART flags stay unset rather than false when udev does not report them, so an unknown state
    // differs from a disabled one.
    storage.smartSupport = udevFlag(udev, "ID_ATA_FEATURE_SET_SMART");
    storage.smartActive = udevFlag(udev, "ID_ATA_FEATURE_SET_SMART_ENABLED");
    // Abilities follow the document's order through kOpticalFlags; a flag udev lacks counts as
    // false.
    for (size_t i = 0; i < kOpticalAbilities; ++i)
        storage.optical[i] = udevFlag(udev, std::string(kOpticalFlags[i])).value_or(false);
    storage.partitions = partitionsOf(sources, disk, mounts);
    return storage;
}

}  // namespace

// Lowercases the type, then reprints a hexadecimal MBR code in its shortest form: "0X0C" becomes
// "0x0c", parses as 12 and is printed back as "0xc", naming W95 FAT32 (LBA). GPT GUIDs are matched
// against the lowercased text itself; a type in neither table gives an empty name.
std::string PartitionTypeName(std::string_view type) {
    const std::string lower = LowerCase(type);
    // udev writes MBR codes as 0x83 but some tools pad them (0x07).
    std::string code = lower;
    if (code.starts_with("0x")) {
        if (const std::optional<uint64_t> number = ParseUnsigned(code, 16)) {
            char text[8];
            std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(*number));
            code = text;
        }
    }
    for (const TypeName& entry : kMbrTypes) {
        if (entry.type == code) return std::string(entry.name);
    }
    for (const TypeName& entry : kGptTypes) {
        if (entry.type == lower) return std::string(entry.name);
    }
    return {};
}

std::vector<StorageFacts> ReadStorages(const HardwareSources& sources,
                                       const std::vector<MountEntry>& mounts) {
    std::vector<StorageFacts> storages;
    // Each entry with a device becomes one StorageFacts in listing order, all matched against the
    // same mount list.
    for (const std::string& disk : sources.ListFolder("/sys/block")) {
        // Loop, RAM, compressed-swap and mapper devices have no device behind them.
        if (!sources.Exists("/sys/block/" + disk + "/device")) continue;
        storages.push_back(storageOf(sources, disk, mounts));
    }
    return storages;
}

}  // namespace tw::hardware
