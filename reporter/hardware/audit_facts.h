#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/date_time.h"
#include "reporter/hardware/audit_text.h"
#include "reporter/hardware/hardware_sources.h"
#include "reporter/hardware/smbios.h"

// What the hardware audit found out, area by area, before it is written into the
// document. Text that the system did not report stays empty; numbers it did not
// report stay unset.
namespace tw::hardware {

struct MachineFacts {
    std::string computerName;
    std::string userName;
    std::optional<TDateTime> lastBoot;
    std::optional<int64_t> upTimeSeconds;
    std::string description;
    // From the firmware (DMI); unset or empty on a machine without it.
    std::optional<int> chassisModel;  // the enclosure type less one
    std::string biosName;
    std::string biosCopyright;
    std::optional<TDateTime> biosDate;
    SmbiosTables smbios;
};

struct MemoryFacts {
    std::optional<uint64_t> physicalTotal;
    std::optional<uint64_t> physicalFree;
    std::optional<uint64_t> pageFileTotal;
    std::optional<uint64_t> pageFileFree;
    std::optional<uint64_t> virtualTotal;
    std::optional<uint64_t> virtualFree;
    uint64_t pageSize = 0;
};

struct ProcessorFacts {
    std::string name;
    std::string genericName;
    std::string marketingName;
    std::string serialNumber;
    std::optional<int64_t> frequencyMhz;
};

struct LocaleFacts {
    std::string timeZone;
    HardwareSources::LocaleNames names;
};

struct InternetFacts {
    std::string defaultBrowser;
    std::string defaultMailClient;
    std::string connectionType;
    std::vector<std::string> proxyServers;
};

struct OperatingSystemFacts {
    std::string platform;
    std::string versionName;
    std::optional<int> majorVersion;
    std::optional<int> minorVersion;
    std::optional<int> build;
    std::string csd;
    std::optional<TDateTime> installDate;
    std::string registeredUser;
    std::string registeredOrganisation;
    std::string osString;
    LocaleFacts locale;
    InternetFacts internet;
    std::vector<std::string> environment;  // NAME=value lines, secrets already masked
    std::vector<std::string> folders;      // Name=path lines
};

struct NetworkAdapterFacts {
    std::string name;
    std::string physicalAddress;
    std::string typeName;
    std::vector<std::string> addresses;
    std::vector<std::string> gateways;
    std::vector<std::string> dhcpServers;
    bool dhcpEnabled = false;
};

struct NetworkFacts {
    std::vector<std::string> ipAddressLines;   // interface=address
    std::vector<std::string> macAddressLines;  // interface=address
    std::vector<NetworkAdapterFacts> adapters;
    std::string hostName;
    std::string domainName;
    std::string primaryDnsSuffix;
    std::vector<std::string> dnsServers;
};

struct PrinterFacts {
    std::string name;
    std::string driver;
    std::string port;
    std::string location;
    std::string comment;
    std::string share;
    bool isDefault = false;
};

struct ScsiDeviceFacts {
    std::string lun;
    std::string id;
    std::string vendor;
    std::string model;
    std::string typeName;
    std::string status;
    std::string extra;
    std::string revision;
};

struct DriveFacts {
    std::string mountPoint;
    std::string volumeLabel;
    std::string mediaType;
    std::string fileSystem;
    std::string unc;
    std::string serialNumber;
    std::optional<uint64_t> capacity;
    std::optional<uint64_t> freeSpace;
    std::optional<uint64_t> bytesPerSector;
    std::optional<uint64_t> sectorsPerCluster;
    std::optional<uint64_t> freeClusters;
    std::optional<uint64_t> totalClusters;
    std::vector<FileSystemFlag> flags;
};

struct PartitionRecordFacts {
    int number = 0;
    uint64_t startingOffset = 0;
    uint64_t length = 0;
    uint64_t hiddenSectors = 0;
    std::string kind;      // "Primary", "Logical", "Extended", "GPT"
    std::string typeName;  // empty when the type has no name here
    bool bootable = false;
};

struct PartitionFacts {
    std::string name;        // the kernel's name, "sda1"
    std::string mountPoint;  // empty when not mounted
    std::optional<PartitionRecordFacts> record;
};

// The abilities of an optical drive, in the order of the document.
inline constexpr size_t kOpticalAbilities = 9;

struct StorageFacts {
    std::string name;
    std::string model;
    std::string serialNumber;
    std::string revision;
    std::optional<int> deviceType;
    std::optional<uint64_t> bytesPerSector;
    std::optional<uint64_t> capacity;
    std::optional<bool> smartSupport;
    std::optional<bool> smartActive;
    std::array<bool, kOpticalAbilities> optical{};
    std::vector<PartitionFacts> partitions;
};

struct UsbDeviceFacts {
    std::string manufacturer;
    std::string product;
    std::optional<int> majorVersion;
    std::optional<int> minorVersion;
    std::string className;
    std::optional<int> port;
};

struct ServiceFacts {
    std::string displayName;
    int status = 0;
    int startUp = 0;
};

// Everything the audit found: the areas of the components its mask chose.
struct AuditFacts {
    MemoryFacts memory;
    std::vector<ProcessorFacts> processors;
    OperatingSystemFacts system;
    std::optional<MachineFacts> machine;
    std::optional<NetworkFacts> network;
    std::optional<std::string> displayAdapter;
    std::optional<std::vector<StorageFacts>> storages;
    std::optional<std::vector<UsbDeviceFacts>> usbDevices;
    std::optional<std::vector<ScsiDeviceFacts>> scsiDevices;
    std::optional<std::vector<DriveFacts>> drives;
    std::optional<std::vector<PrinterFacts>> printers;
    std::optional<std::vector<ServiceFacts>> services;
};

}  // namespace tw::hardware
