/*
 * Turns the lines of /proc/self/mountinfo into mount entries, picks from them the volumes reported
 * as drives, and fills one drive record per volume from sysfs, udev properties and the volume's
 * space figures. ParseMountInfo runs first. ReadDrives then passes its entries through
 * DriveMounts, maps each mount's device number to a disk name with diskOfDevice, and derives media
 * type, flags, and sector and cluster sizes. The flags start from a fixed table per file system
 * type and are extended by mount options such as acl, compress and the quota options.
 */
#include "reporter/hardware/drive_facts.h"

#include <algorithm>
#include <map>

#include "lib/strings.h"
#include "reporter/hardware/secret_text.h"

namespace tw::hardware {
namespace {

using F = FileSystemFlag;

// Mounts of these types count as drives without a block device. Their media type is Network, and
// their UNC is the source with credentials stripped.
constexpr std::string_view kNetworkFileSystems[] = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "ceph", "glusterfs", "davfs", "fuse.davfs"};

// FileSystemFlags copies the flags of the entry whose name equals the mount's type; types not in
// the table start with no flags.
struct FileSystemTraits {
    std::string_view name;
    std::initializer_list<FileSystemFlag> flags;
};

// What each file system keeps, as far as the volume flags can say it.
const FileSystemTraits kTraits[] = {
    {"ext2", {F::CasePreservedNames, F::CaseSensitiveSearch, F::LongFileNames, F::SparseFiles}},
    {"ext3", {F::CasePreservedNames, F::CaseSensitiveSearch, F::LongFileNames, F::SparseFiles}},
    {"ext4", {F::CasePreservedNames, F::CaseSensitiveSearch, F::LongFileNames, F::SparseFiles}},
    {"xfs",
     {F::CasePreservedNames, F::CaseSensitiveSearch, F::PersistentAcls, F::LongFileNames, F::SparseFiles}},
    {"btrfs",
     {F::CasePreservedNames, F::CaseSensitiveSearch, F::PersistentAcls, F::LongFileNames, F::SparseFiles}},
    {"f2fs", {F::CasePreservedNames, F::CaseSensitiveSearch, F::LongFileNames, F::SparseFiles}},
    {"zfs", {F::CasePreservedNames, F::CaseSensitiveSearch, F::LongFileNames, F::SparseFiles}},
    {"vfat", {F::CasePreservedNames, F::UnicodeOnDisk, F::LongFileNames}},
    {"exfat", {F::CasePreservedNames, F::UnicodeOnDisk, F::LongFileNames}},
    {"ntfs",
     {F::CasePreservedNames, F::UnicodeOnDisk, F::PersistentAcls, F::FileCompression, F::LongFileNames,
      F::ObjectIds, F::ReparsePoints, F::SparseFiles}},
    {"ntfs3",
     {F::CasePreservedNames, F::UnicodeOnDisk, F::PersistentAcls, F::FileCompression, F::LongFileNames,
      F::ObjectIds, F::ReparsePoints, F::SparseFiles}},
    {"iso9660", {F::CasePreservedNames, F::CaseSensitiveSearch, F::LongFileNames}},
    {"udf", {F::CasePreservedNames, F::CaseSensitiveSearch, F::UnicodeOnDisk, F::LongFileNames}},
    {"nfs", {F::CasePreservedNames, F::CaseSensitiveSearch, F::LongFileNames}},
    {"nfs4", {F::CasePreservedNames, F::CaseSensitiveSearch, F::PersistentAcls, F::LongFileNames}},
    {"cifs", {F::CasePreservedNames, F::UnicodeOnDisk, F::LongFileNames}},
    {"smb3", {F::CasePreservedNames, F::UnicodeOnDisk, F::LongFileNames}},
};

// mountinfo writes blanks, tabs, line breaks and backslashes as \ooo.
std::string decodeOctal(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs three characters after the backslash that read as an octal number below
        // 256; otherwise the backslash is kept as it is. For example, "a\040b" decodes to "a b":
        // 040 is 32, a blank, and i skips the three digits.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (const std::optional<uint64_t> code = ParseUnsigned(digits, 8); code && *code < 256) {
                decoded += static_cast<char>(*code);
                i += 3;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// Splits at blanks alone and drops empty pieces, so "a  b" gives two words.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start < line.size()) {
        // When no blank follows, find returns npos, and min clamps it so the last word runs to the
        // end.
        const size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) result.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// An option matches when it is exactly Name or Name=value. "acl" matches "acl" and "acl=x", but
// not "acls" or "noacl".
bool hasOption(std::string_view options, std::string_view name) {
    // The bound is <= so that an empty last option after a trailing comma is still examined. After
    // the last option, start passes the size and the loop ends.
    for (size_t start = 0; start <= options.size();) {
        const size_t end = std::min(options.find(',', start), options.size());
        const std::string_view option = options.substr(start, end - start);
        if (option == name ||
            (option.starts_with(name) && option.size() > name.size() && option[name.size()] == '='))
            return true;
        start = end + 1;
    }
    return false;
}

// Path lies at or below Folder.
bool within(std::string_view path, std::string_view folder) {
    // "/" holds every path. Otherwise a slash must follow the prefix, so /home/a lies within /home
    // but /homes does not.
    if (folder == "/" || path == folder) return true;
    return path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/';
}

bool isNetwork(const MountEntry& mount) {
    return std::ranges::find(kNetworkFileSystems, mount.fileSystem) != std::end(kNetworkFileSystems);
}

// The block devices by number: the disk's name, for the sector size.
std::map<std::pair<unsigned, unsigned>, std::string> diskOfDevice(const HardwareSources& sources) {
    // Keys each whole disk and each of its partitions by the major:minor read from its dev file,
    // such as "8:1", and maps them to the disk's name. A mount on partition 8:1 then finds sda,
    // whose queue holds the sector size.
    std::map<std::pair<unsigned, unsigned>, std::string> disks;
    const auto add = [&](const std::string& folder, const std::string& disk) {
        const std::string number = ReadValue(sources, folder + "/dev");
        const std::optional<uint64_t> major = ParseUnsigned(ExtractField(1, number, ":"));
        const std::optional<uint64_t> minor = ParseUnsigned(ExtractField(2, number, ":"));
        if (major && minor) disks[{static_cast<unsigned>(*major), static_cast<unsigned>(*minor)}] = disk;
    };
    for (const std::string& disk : sources.ListFolder("/sys/block")) {
        const std::string folder = "/sys/block/" + disk;
        add(folder, disk);
        for (const std::string& entry : sources.ListFolder(folder)) {
            // A partition is an entry of the disk's folder whose name begins with the disk's name
            // and which has a partition file.
            if (entry.starts_with(disk) && sources.Exists(folder + "/" + entry + "/partition"))
                add(folder + "/" + entry, disk);
        }
    }
    return disks;
}

std::string mediaType(const HardwareSources& sources, const MountEntry& mount, const std::string& disk) {
    // The checks run in order. Network comes first because a share has no disk. An unknown disk
    // (an empty name) skips the removable test and ends as Fixed.
    if (isNetwork(mount)) return "Network";
    if (disk.starts_with("sr")) return "CD-ROM";
    if (disk.starts_with("zram") || disk.starts_with("ram")) return "RAM Disk";
    if (!disk.empty() && ReadValue(sources, "/sys/block/" + disk + "/removable") == "1") return "Removable";
    return "Fixed";
}

}  // namespace

// A line is skipped, not an error, when it has fewer than six fields, no "-" separator, fewer than
// two fields after the separator, or an unreadable major:minor. Fields 2 to 5 are device number,
// root, mount point and options. After the separator come type, source and the optional super
// options; optional fields before the separator are ignored.
std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    for (const std::string& line : Lines(text)) {
        const std::vector<std::string> fields = words(line);
        const auto separator = std::ranges::find(fields, "-");
        if (fields.size() < 6 || separator == fields.end() || fields.end() - separator < 3) continue;
        MountEntry mount;
        const std::optional<uint64_t> major = ParseUnsigned(ExtractField(1, fields[2], ":"));
        const std::optional<uint64_t> minor = ParseUnsigned(ExtractField(2, fields[2], ":"));
        if (!major || !minor) continue;
        mount.major = static_cast<unsigned>(*major);
        mount.minor = static_cast<unsigned>(*minor);
        mount.root = decodeOctal(fields[3]);
        mount.mountPoint = decodeOctal(fields[4]);
        mount.options = fields[5];
        mount.fileSystem = *(separator + 1);
        mount.source = decodeOctal(*(separator + 2));
        if (separator + 3 != fields.end()) mount.superOptions = *(separator + 3);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

std::vector<MountEntry> DriveMounts(const std::vector<MountEntry>& mounts) {
    std::vector<MountEntry> drives;
    for (const MountEntry& mount : mounts) {
        // Some file systems (btrfs) report a device number of their own, not the disk's.
        const bool onDevice = mount.major != 0 || mount.source.starts_with("/dev/");
        // The images snap and similar packagers mount for each application.
        const bool packageImage = mount.fileSystem == "squashfs" && mount.source.starts_with("/dev/loop");
        // Keeps mounts with a nonzero major, a /dev/ source, or a network type, and drops
        // loop-mounted squashfs images.
        if ((!onDevice && !isNetwork(mount)) || packageImage) continue;
        // A bind mount shows again a part of a volume that is already listed.
        const bool bound = std::ranges::any_of(drives, [&](const MountEntry& earlier) {
            return earlier.major == mount.major && earlier.minor == mount.minor &&
                   earlier.source == mount.source && within(mount.root, earlier.root);
        });
        if (bound) continue;
        // A later mount over the same mount point replaces the earlier one; the new mount goes to
        // the end, and the others keep their mount order.
        std::erase_if(drives,
                      [&](const MountEntry& earlier) { return earlier.mountPoint == mount.mountPoint; });
        drives.push_back(mount);
    }
    return drives;
}

std::vector<FileSystemFlag> FileSystemFlags(const MountEntry& mount) {
    std::vector<FileSystemFlag> flags;
    for (const FileSystemTraits& traits : kTraits) {
        if (traits.name == mount.fileSystem) flags.assign(traits.flags.begin(), traits.flags.end());
    }
    // Joins the per-mount and super options, so an option in either one counts.
    const std::string options = mount.options + "," + mount.superOptions;
    const bool hasAcls = std::ranges::find(flags, F::PersistentAcls) != flags.end();
    if (!hasAcls && hasOption(options, "acl")) flags.push_back(F::PersistentAcls);
    // "compress" already matches "compress=zstd". "compress-force" needs its own test because the
    // character after "compress" is "-", not "=".
    if (hasOption(options, "compress") || hasOption(options, "compress-force"))
        flags.push_back(F::FileCompression);
    for (std::string_view quota :
         {"quota", "usrquota", "grpquota", "prjquota", "uquota", "gquota", "pquota"}) {
        // Any one quota option adds VolumeQuotas, and the break keeps it to a single entry.
        if (hasOption(options, quota)) {
            flags.push_back(F::VolumeQuotas);
            break;
        }
    }
    // Sorting and then removing duplicates leaves each flag once, in enum order, whatever order
    // the table and options added them in.
    std::ranges::sort(flags);
    flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
    return flags;
}

std::vector<DriveFacts> ReadDrives(const HardwareSources& sources, const std::vector<MountEntry>& mounts) {
    const auto disks = diskOfDevice(sources);
    std::vector<DriveFacts> drives;
    for (const MountEntry& mount : DriveMounts(mounts)) {
        DriveFacts drive;
        const auto disk = disks.find({mount.major, mount.minor});
        // Mounts whose device number maps to no disk get an empty name, for example network shares
        // or btrfs with its own numbers. They then get no sector size, and their media type comes
        // from the mount alone.
        const std::string diskName = disk == disks.end() ? std::string() : disk->second;
        const auto udev =
            UdevProperties(sources, "b" + std::to_string(mount.major) + ":" + std::to_string(mount.minor));
        drive.mountPoint = mount.mountPoint;
        drive.volumeLabel = UdevText(udev, "ID_FS_LABEL");
        drive.serialNumber = UdevText(udev, "ID_FS_UUID");
        drive.mediaType = mediaType(sources, mount, diskName);
        drive.fileSystem = mount.fileSystem;
        drive.unc = isNetwork(mount) ? StripUrlCredentials(mount.source) : mount.mountPoint;
        drive.flags = FileSystemFlags(mount);
        if (!diskName.empty()) {
            const std::optional<int64_t> sector =
                ReadInteger(sources, "/sys/block/" + diskName + "/queue/logical_block_size");
            // A missing or non-positive logical block size leaves bytesPerSector unset.
            if (sector && *sector > 0) drive.bytesPerSector = static_cast<uint64_t>(*sector);
        }
        // A block size of 0 would give zero sizes, so space figures are filled only for a positive
        // block size.
        if (const std::optional<VolumeSpace> space = sources.Space(mount.mountPoint);
            space && space->blockSize > 0) {
            drive.capacity = space->totalBlocks * space->blockSize;
            drive.freeSpace = space->availableBlocks * space->blockSize;
            drive.totalClusters = space->totalBlocks;
            drive.freeClusters = space->availableBlocks;
            // Clusters are file system blocks. A 4096-byte block on 512-byte sectors gives 8
            // sectors per cluster; when the block size is not a multiple of the sector size,
            // sectorsPerCluster stays unset.
            if (drive.bytesPerSector && space->blockSize % *drive.bytesPerSector == 0)
                drive.sectorsPerCluster = space->blockSize / *drive.bytesPerSector;
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

}  // namespace tw::hardware
