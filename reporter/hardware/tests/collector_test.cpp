// The collector over fixture computers: what each area puts into the document,
// the component mask, and an area that fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/file_text.h"
#include "lib/suite_folders.h"
#include "lib/system.h"
#include "reporter/hardware/audit_text.h"
#include "reporter/hardware/source_text.h"
#include "reporter/hardware/system_info.h"
#include "reporter/hardware/tests/fixture_sources.h"
#include "reporter/hardware/tests/smbios_table_builder.h"

namespace tw::hardware {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FixtureSources;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::RecordedProgress;
using testing::SmbiosTableBuilder;

std::vector<std::string> childNames(const pugi::xml_node& node) {
    std::vector<std::string> names;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) names.emplace_back(child.name());
    }
    return names;
}

std::string text(const pugi::xml_node& node, const char* path) {
    const pugi::xml_node found = node.first_element_by_path(path);
    EXPECT_TRUE(found) << path;
    return found.text().get();
}

using Values = std::vector<std::pair<const char*, std::string>>;

// Each path below Node holds its value.
void expectValues(const pugi::xml_node& node, const Values& values) {
    for (const auto& [path, value] : values)
        EXPECT_EQ(text(node, path), value) << node.name() << "/" << path;
}

std::vector<pugi::xml_node> items(const pugi::xml_node& node, const char* name) {
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& child : node.children(name))
        found.push_back(child);
    return found;
}

std::string documentPath() {
    return (std::filesystem::temp_directory_path() / "diag-hardware.drd").string();
}

// Runs the audit over Sources and reads the saved document back; FailedAreas, when
// given, gets the areas the audit names as failed.
HardwareDocument audit(std::unique_ptr<FixtureSources> sources, uint32_t mask, RecordedProgress& progress,
                       std::vector<std::string>* failedAreas = nullptr) {
    TQRSystemInfo info(mask, std::move(sources), &progress);
    info.Refresh();
    std::string error;
    EXPECT_TRUE(info.SaveToXML(documentPath(), &error)) << error;
    if (failedAreas != nullptr) *failedAreas = info.FailedAreas();
    std::optional<HardwareDocument> document = HardwareDocument::Load(documentPath(), &error);
    EXPECT_TRUE(document) << error;
    return std::move(*document);
}

// The workstation: two logical processors but one processor in the firmware
// table, a hub with devices behind it, disks with partitions, an optical drive.
std::unique_ptr<FixtureSources> workstation() {
    auto sources = std::make_unique<FixtureSources>(FixtureSources::copyFixture("workstation"));
    SmbiosTableBuilder firmware;
    firmware
        .add(4, SmbiosTableBuilder::processor(0x8C, 100, 3600, 0x31),
             {"U3E1", "Intel(R) Corporation", "Intel(R) Core(TM) i5-8250U", "None"})
        .add(17, SmbiosTableBuilder::memoryDevice(0x7FFF, 65536, 0x09, 0x1A, 2400, 0),
             {"ChannelA-DIMM0", "BANK 0", "Samsung", "1A2B3C4D", "AT", "M471A1K43CB1"})
        .add(17, SmbiosTableBuilder::memoryDevice(0x8000 | 512, 0, 0x40, 0x22, 0xFFFF, 4800),
             {"ChannelB", "BANK 2"})
        .add(8, SmbiosTableBuilder::port(0x00, 0x12, 0x10), {"", "USB 1"})
        .add(8, SmbiosTableBuilder::port(0x00, 0x0B, 0x1F), {"", "Ethernet"})
        .end();
    sources->writeFile("sys/firmware/dmi/tables/DMI", firmware.table());
    sources->environment = {"PATH=/usr/bin:/bin",
                            "GITHUB_TOKEN=ghp_abc==",
                            "http_proxy=http://ann:pw@proxy:3128",
                            "A=B=C",
                            "LANG=de_DE.UTF-8",
                            "DATABASE_URL=postgres://ann:pw@db/prod"};
    sources->addresses = {{"lo", false, "127.0.0.1"},
                          {"eth0", false, "192.168.1.23"},
                          {"eth0", true, "fe80::3e52:82ff:feaa:bbcc"},
                          {"wlan0", false, "10.0.0.7"}};
    sources->spaces = {
        {"/", {4096, 1000, 250}}, {"/boot/efi", {512, 100, 50}}, {"/mnt/share", {65536, 10, 1}}};
    sources->printers = PrinterList{
        {{"Laser", "Harbour LX 300", "smb://ann:secret@fileserver/laser", "Room 2", "second floor", true},
         {"laser", "Harbour LX 300", "ipp://printer/ipp/print", "", "", false}},
        "laser"};
    sources->services = std::vector<ServiceRecord>{{"cups.service", "CUPS Scheduler", "active", "enabled"},
                                                   {"nfs.service", "", "", "masked"}};
    return sources;
}

TEST(Collector, TheWorkstationsDocument) {
    RecordedProgress progress;
    std::vector<std::string> failedAreas;
    HardwareDocument document = audit(workstation(), kAllComponents, progress, &failedAreas);
    const pugi::xml_node root = document.Root().Node();
    EXPECT_THAT(progress.problems, IsEmpty());
    EXPECT_THAT(failedAreas, IsEmpty());

    EXPECT_THAT(document.Text(),
                ::testing::StartsWith("<?xml version=\"1.0\"?>\r\n<!--Orv hardware document format-->"
                                      "\r\n<hardware computername=\"ann-laptop\" date=\""));
    EXPECT_EQ(root.attribute("date").value(), DateTimeText(39512.5));
    EXPECT_EQ(root.attribute("User").value(), std::string("ann"));
    EXPECT_THAT(childNames(root),
                ElementsAre("ComputersHardware", "CPUs", "EnvironmentVars", "Folders", "IPAddresses",
                            "MACAdresses", "MemoryDevices", "Networks", "OperatingSystem", "USBDevices",
                            "PortSlots", "Disks", "Storages", "Services"));

    const pugi::xml_node hardware = root.child("ComputersHardware");
    EXPECT_THAT(childNames(hardware),
                ElementsAre("LastBoot", "SystemUpTime", "ComputerType", "BiosName", "BiosDate",
                            "BiosCopyright", "ComputerDescription", "MemoryPhysicalTotal",
                            "MemoryPhysicalFree", "MemoryPageFileTotal", "MemoryPageFileFree",
                            "MemoryVirtualTotal", "MemoryVirtualFree", "MemoryPageSize", "Display"));
    const Values values = {
        {"LastBoot", DateTimeText(*LocalDateTimeOfUnixTime(1700000000))},
        {"SystemUpTime", "1 Day, 2 Hours, 3 Minutes, 4 Seconds."},
        {"ComputerType", "9"},
        {"BiosName", "Harbour Firmware Inc. N22ET71W (1.48 )"},
        // Firmware dates are month first whatever the user's date order.
        {"BiosDate", DateTimeText(*TryEncodeDate(2019, 3, 4))},
        {"ComputerDescription", "Ann's laptop"},
        {"MemoryPhysicalTotal", std::to_string(16318412ull * 1024)},
        {"MemoryPhysicalFree", std::to_string(9874120ull * 1024)},
        {"MemoryPageFileTotal", std::to_string(2097148ull * 1024)},
        {"MemoryVirtualTotal", std::to_string(1ull << 47)},
        {"MemoryVirtualFree", std::to_string((1ull << 47) - 262144ull * 1024)},
        {"MemoryPageSize", "4096"},
        {"Display/Adapter", "Intel Corporation UHD Graphics 620"},
    };
    expectValues(hardware, values);
}

TEST(Collector, ProcessorsBeyondTheFirmwaresListHaveOnlyWhatTheKernelTells) {
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kAllComponents, progress);
    const std::vector<pugi::xml_node> cpus = items(document.Root().Node().child("CPUs"), "CPU");
    ASSERT_EQ(cpus.size(), 2u);
    EXPECT_THAT(
        childNames(cpus[0]),
        ElementsAre("CPUName", "GenericName", "MarketingName", "CPUFrequency", "UnitCPUFrequencyType",
                    "SerialNumber", "Socket", "Manufacturer", "Version", "UpgradeInterface", "Voltage",
                    "BiosFrequency", "UnitFrequencyType", "ExternalFrequency", "AssetTag", "PartNumber"));
    EXPECT_THAT(childNames(cpus[1]), ElementsAre("CPUName", "GenericName", "MarketingName", "CPUFrequency",
                                                 "UnitCPUFrequencyType", "SerialNumber"));
    EXPECT_EQ(text(cpus[1], "CPUName"), "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
    EXPECT_EQ(text(cpus[1], "GenericName"), "GenuineIntel Family 6 Model 142 Stepping 10");
    EXPECT_EQ(text(cpus[1], "CPUFrequency"), "1800");
    EXPECT_EQ(text(cpus[0], "UnitCPUFrequencyType"), "Mhz");
    EXPECT_EQ(text(cpus[0], "Socket"), "U3E1");
    EXPECT_EQ(text(cpus[0], "UpgradeInterface"), "Socket AM4");
    EXPECT_EQ(text(cpus[0], "Voltage"), "1.2");
    EXPECT_EQ(text(cpus[0], "BiosFrequency"), "3600");
    EXPECT_EQ(text(cpus[0], "ExternalFrequency"), "100");
    EXPECT_EQ(text(cpus[0], "AssetTag"), "None");
}

TEST(Collector, EnvironmentFoldersAndAddresses) {
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kAllComponents, progress);
    const pugi::xml_node root = document.Root().Node();
    std::vector<std::string> environment;
    for (const pugi::xml_node& item : items(root.child("EnvironmentVars"), "Environment"))
        environment.push_back(text(item, "Name") + "|" + text(item, "Value"));
    EXPECT_THAT(environment,
                ElementsAre("A=B|C", "DATABASEURL|POSTGRES//DB/PROD", "GITHUBTOKEN|(MASKED)",
                            "LANG|DEDE.UTF-8", "PATH|/USR/BIN/BIN", "HTTPPROXY|HTTP//PROXY3128"));
    const std::vector<pugi::xml_node> folders = items(root.child("Folders"), "Folder");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(text(folders[1], "Name"), "Desktop");
    EXPECT_EQ(text(folders[1], "Value"), "/home/ann/Desktop");

    std::vector<std::string> lines;
    for (const pugi::xml_node& item : items(root.child("IPAddresses"), "IPAddress"))
        lines.push_back(text(item, "Name") + "=" + text(item, "Value"));
    for (const pugi::xml_node& item : items(root.child("MACAdresses"), "MACAdress"))
        lines.push_back(text(item, "Name") + "=" + text(item, "Value"));
    EXPECT_THAT(lines, ElementsAre("eth0=192.168.1.23", "eth0=fe80::3e52:82ff:feaa:bbcc", "wlan0=10.0.0.7",
                                   "eth0=3c:52:82:aa:bb:cc", "wlan0=a4:34:d9:11:22:33"));

    const std::vector<pugi::xml_node> networks = items(root.child("Networks"), "Network");
    ASSERT_EQ(networks.size(), 2u);
    const Values eth0 = {
        {"Name", "eth0"},
        {"PhysicalAddress", "3c:52:82:aa:bb:cc"},
        {"Typ", "Ethernet"},
        {"NicIPAddress", "192.168.1.23,fe80::3e52:82ff:feaa:bbcc"},
        {"Gateway_IPAddress", "192.168.1.1,fe80::1"},
        {"DHCP_IPAddress", "192.168.1.1"},
        {"HasDHCP", "1"},
        {"HasWins", "0"},
    };
    expectValues(networks[0], eth0);
    EXPECT_EQ(text(networks[1], "Typ"), "Wireless");
    EXPECT_EQ(text(networks[1], "HasDHCP"), "0");
    EXPECT_FALSE(networks[0].child("IPMask"));
}

TEST(Collector, MemoryDevicesAndPortsFromTheFirmware) {
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kAllComponents, progress);
    const pugi::xml_node root = document.Root().Node();
    const std::vector<pugi::xml_node> devices = items(root.child("MemoryDevices"), "MemoryDevice");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_THAT(childNames(devices[0]),
                ElementsAre("DeviceLocator", "BankLocator", "Manufacturer", "SerialNumber", "AssetTag",
                            "PartNumber", "Device", "TypeDetails", "FormFactor", "Speed", "Size",
                            "UnitSizeType", "UnitSpeedType", "TotalWidth", "DataWidth"));
    const Values first = {{"DeviceLocator", "ChannelA-DIMM0"},
                          {"Device", "DDR4"},
                          {"TypeDetails", "Synchronous"},
                          {"FormFactor", "DIMM"},
                          {"Speed", "2400"},
                          {"Size", "65536"},
                          {"UnitSizeType", "MB"},
                          {"UnitSpeedType", "MHz"},
                          {"TotalWidth", "64"}};
    expectValues(devices[0], first);
    // A form factor without a name, beside a memory type with one.
    expectValues(devices[1],
                 {{"FormFactor", "Unknown(64)"}, {"Device", "DDR5"}, {"Size", "0.5"}, {"Speed", "4800"}});

    const std::vector<pugi::xml_node> ports = items(root.child("PortSlots"), "PortSlot");
    ASSERT_EQ(ports.size(), 2u);
    expectValues(ports[0],
                 {{"typ", "USB"}, {"ExternalConnector", "Access Bus (USB)"}, {"InternalConnector", "None"}});
    expectValues(ports[1], {{"typ", "Network Port"}, {"ExternalDesignator", "Ethernet"}});
}

TEST(Collector, TheOperatingSystemWithPrintersAndEngines) {
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kAllComponents, progress);
    const pugi::xml_node system = document.Root().Node().child("OperatingSystem");
    const Values values = {
        {"Platform", "Linux"},
        {"VersionName", "Debian GNU/Linux 12 (bookworm)"},
        {"MajorVersion", "6"},
        {"MinorVersion", "1"},
        {"Build", "0"},
        {"CSD", "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"},
        {"RegisteredUser", "Ann"},
        {"RegisteredOrganisation", "Harbour Clinic"},
        {"NTBased", "0"},
        {"OSString", "Debian GNU/Linux 12 (bookworm) (Kernel: 6.1.0-18-amd64)"},
        {"TimeZone", "Europe/Berlin"},
        {"AbbreviateCountryCode", "DEU"},
        {"AbbreviateLanguageCode", "deu"},
        {"CountryCode", "49"},
        {"FullCountryCode", "Deutschland"},
        {"FullLocalizeLanguageName", "Deutsch"},
        {"HostName", "ann-laptop"},
        {"DomainName", ""},
        {"PrimaryDNSSuffix", "office.example.lan"},
        {"DNSServers", "192.168.1.1,2001:db8::53"},
        {"Internet/DefaultBrowser", "chromium"},
        {"Internet/DefaultMailClient", "thunderbird"},
        {"Internet/ConnectionType", "LAN"},
        {"Internet/ProxyServer", "http=http://proxy:3128"},
    };
    expectValues(system, values);
    // No product key is collected, and nothing of the NT family is claimed.
    for (const char* absent :
         {"ProductKey", "ProductType", "MSSmallBusinessServer", "ServicePack_MajorVersion"})
        EXPECT_FALSE(system.child(absent)) << absent;

    const std::vector<pugi::xml_node> printers = items(system.child("Printers"), "Printer");
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_THAT(childNames(printers[0]),
                ElementsAre("Name", "Driver", "Port", "Location", "Comments", "Share", "DefaultPrinter"));
    EXPECT_EQ(text(printers[0], "Port"), "smb://fileserver/laser");
    EXPECT_EQ(text(printers[0], "Share"), "Laser");
    EXPECT_EQ(text(printers[0], "Comments"), "second floor");
    // The default is named exactly: case counts.
    EXPECT_EQ(text(printers[0], "DefaultPrinter"), "0");
    EXPECT_EQ(text(printers[1], "DefaultPrinter"), "1");
    EXPECT_THAT(document.Text(), ::testing::Not(HasSubstr("secret")));

    const pugi::xml_node engines = system.child("Engines");
    EXPECT_THAT(childNames(engines),
                ElementsAre("ODBC", "BDE", "DAO", "ADO", "NET", "OpenGL", "IE", "DirectX", "ASPI32"));
    const std::vector<pugi::xml_node> adaptors = items(engines.child("ASPI32"), "ASPIAdaptor");
    ASSERT_EQ(adaptors.size(), 2u);
    expectValues(adaptors[1], {{"Vendor", "HL-DT-ST"}, {"Typ", "CD/DVD"}, {"Extra", "host 1 channel 0"}});
    expectValues(adaptors[0], {{"Status", "running"}, {"LUN", "0"}, {"ID", "0"}});
}

TEST(Collector, UsbDevicesWithoutHubs) {
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kAllComponents, progress);
    std::vector<std::string> devices;
    for (const pugi::xml_node& device : items(document.Root().Node().child("USBDevices"), "USBDevice")) {
        devices.push_back(text(device, "Manufacturer") + "|" + text(device, "Product") + "|" +
                          text(device, "MajorVersion") + "." + text(device, "MinorVersion") + "|" +
                          text(device, "ClassName") + "|" + text(device, "Port"));
    }
    EXPECT_THAT(devices, ElementsAre("Stick Co|Flash Drive|3.2|Mass Storage|2",
                                     "Harbour Keys|Compact Keyboard|1.1|Human Interface Device|4",
                                     "Chicony Electronics Co., Ltd|Integrated Camera|2.0|Miscellaneous|3"));
}

TEST(Collector, DrivesAndStorageWithPartitions) {
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kAllComponents, progress);
    const pugi::xml_node root = document.Root().Node();
    std::vector<std::string> drives;
    for (const pugi::xml_node& disk : items(root.child("Disks"), "Disk")) {
        drives.push_back(text(disk, "Drive") + "|" + text(disk, "VolumeLabel") + "|" + text(disk, "Typ") +
                         "|" + text(disk, "FileSystem") + "|" + text(disk, "UNC") + "|" +
                         text(disk, "Capacity") + "|" + text(disk, "Flags"));
    }
    EXPECT_THAT(drives, ElementsAre("/|root|Fixed|ext4|/|4096000|6278",
                                    "/boot/efi|EFI|Fixed|vfat|/boot/efi|51200|138",
                                    "/mnt/share||Network|cifs|//fileserver/team|655360|138",
                                    "/media/ann/My Disk|My Disk|Removable|exfat|/media/ann/My Disk||138"));
    const pugi::xml_node rootDrive = root.child("Disks").child("Disk");
    EXPECT_EQ(text(rootDrive, "SerialNumber"), "0e6c2f9a-1b2c-4d5e-8f90-a1b2c3d4e5f6");
    EXPECT_EQ(text(rootDrive, "FreeSpace"), std::to_string(250 * 4096));
    EXPECT_EQ(text(rootDrive, "BytesPerSector"), "512");
    EXPECT_EQ(text(rootDrive, "SectorsPerCluster"), "8");
    EXPECT_EQ(text(rootDrive, "TotalClusters"), "1000");
    EXPECT_EQ(text(rootDrive, "FreeClusters"), "250");

    const std::vector<pugi::xml_node> storages = items(root.child("Storages"), "Storage");
    ASSERT_EQ(storages.size(), 3u);
    const pugi::xml_node disk = storages[0];
    const Values values = {{"Name", "Crucial SSD 500G"},
                           {"SerialNumber", "1904E1A2B3C4"},
                           {"ModelNumber", "Crucial SSD 500G"},
                           {"RevisionNumber", "M3CR"},
                           {"DeviceType", "0"},
                           {"BytesPerSector", "512"},
                           {"Capacity", std::to_string(1000215216ull * 512)},
                           {"SMARTSupport", "1"},
                           {"SMARTActive", "1"},
                           {"CDRWProperties/Write_CDR", "0"}};
    expectValues(disk, values);
    const std::vector<pugi::xml_node> partitions = items(disk, "Partition");
    ASSERT_EQ(partitions.size(), 2u);
    EXPECT_THAT(childNames(partitions[0]),
                ElementsAre("Name", "Drive", "PartitionNumber", "StartingOffset", "PartitionLength",
                            "HiddenSectors", "PartitionNum", "PartitionType", "BootIndicator",
                            "RecognizedPartition", "RewritePartition"));
    const Values efi = {{"Name", "sda1"},
                        {"Drive", "/boot/efi"},
                        {"PartitionNumber", "1"},
                        {"StartingOffset", "1048576"},
                        {"PartitionLength", "536870912"},
                        {"HiddenSectors", "2048"},
                        {"PartitionNum", "GPT"},
                        {"PartitionType", "EFI System"},
                        {"BootIndicator", "1"},
                        {"RecognizedPartition", "1"},
                        {"RewritePartition", "0"}};
    expectValues(partitions[0], efi);
    EXPECT_EQ(text(partitions[1], "Drive"), "/");
    EXPECT_EQ(text(partitions[1], "BootIndicator"), "0");

    const pugi::xml_node stick = storages[1];
    EXPECT_EQ(text(stick, "Partition/PartitionNum"), "Primary");
    EXPECT_EQ(text(stick, "Partition/PartitionType"), "HPFS/NTFS/exFAT");
    EXPECT_EQ(text(stick, "Partition/BootIndicator"), "1");
    // The mount point as an escaped drive name.
    EXPECT_EQ(text(stick, "Partition/Drive"), "/media/ann/My Disk");

    const pugi::xml_node optical = storages[2];
    EXPECT_EQ(text(optical, "DeviceType"), "5");
    EXPECT_EQ(text(optical, "SMARTSupport"), "");
    std::vector<std::string> abilities;
    for (const pugi::xml_node& ability : optical.child("CDRWProperties").children())
        abilities.push_back(std::string(ability.name()) + "=" + ability.text().get());
    EXPECT_THAT(abilities,
                ElementsAre("Read_CDR=1", "Read_CDRW=1", "Write_CDR=1", "Write_CDRW=1", "Read_DVDROM=1",
                            "Read_DVDR=1", "Read_DVDRAM=0", "Write_DVDR=1", "Write_DVDRAM=0"));
    EXPECT_FALSE(optical.child("Partition"));
}

TEST(Collector, ServicesWithTheirCodes) {
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kAllComponents, progress);
    std::vector<std::string> services;
    for (const pugi::xml_node& service : items(document.Root().Node().child("Services"), "Service"))
        services.push_back(text(service, "ServiceName") + "|" + text(service, "Status") + "|" +
                           text(service, "StartUp"));
    EXPECT_THAT(services, ElementsAre("CUPS Scheduler|16|8", "nfs|2|32"));
}

TEST(Collector, ProgressIsReportedStepByStep) {
    RecordedProgress progress;
    audit(workstation(), kAllComponents, progress);
    EXPECT_THAT(progress.steps,
                ElementsAre("(refresh)", "Start Hardware Audit", "Start Hardware Bios", "PC Description",
                            "Memory", "CPU", "Environment", "Folders", "IP Addresses", "MAC Addresses",
                            "MemoryDevice", "Network", "OperatingSystem", "USBDevices", "Ports", "Disks",
                            "Storage", "Services", "Save", "Done Hardware Audit"));
}

TEST(Collector, AMachineWithoutFirmwareTables) {
    auto sources = std::make_unique<FixtureSources>(FixtureSources::copyFixture("board"));
    RecordedProgress progress;
    HardwareDocument document = audit(std::move(sources), kAllComponents, progress);
    const pugi::xml_node root = document.Root().Node();
    const pugi::xml_node hardware = root.child("ComputersHardware");
    EXPECT_EQ(text(hardware, "ComputerType"), "");
    EXPECT_EQ(text(hardware, "BiosName"), "");
    EXPECT_FALSE(hardware.child("BiosDate"));
    EXPECT_EQ(text(hardware, "SystemUpTime"), "59 Seconds.");
    EXPECT_EQ(text(hardware, "MemoryPhysicalFree"), std::to_string(200000ull * 1024));
    EXPECT_EQ(text(hardware, "MemoryVirtualTotal"), "");
    EXPECT_EQ(text(hardware, "Display/Adapter"), "");
    EXPECT_FALSE(root.child("MemoryDevices"));
    EXPECT_FALSE(root.child("PortSlots"));
    EXPECT_FALSE(root.child("Networks"));
    EXPECT_FALSE(root.child("Services"));
    // Always there once their areas were read, even empty.
    EXPECT_THAT(childNames(root.child("USBDevices")), IsEmpty());
    EXPECT_THAT(childNames(root.child("Storages")), IsEmpty());

    const std::vector<pugi::xml_node> cpus = items(root.child("CPUs"), "CPU");
    ASSERT_EQ(cpus.size(), 1u);
    EXPECT_THAT(childNames(cpus[0]), ElementsAre("CPUName", "GenericName", "MarketingName", "CPUFrequency",
                                                 "UnitCPUFrequencyType", "SerialNumber"));
    EXPECT_EQ(text(cpus[0], "GenericName"), "Implementer 0x41 Part 0xd08 Revision 3");
    EXPECT_EQ(text(cpus[0], "CPUFrequency"), "1500");
    EXPECT_EQ(text(cpus[0], "SerialNumber"), "10000000abcdef01");

    const pugi::xml_node system = root.child("OperatingSystem");
    EXPECT_EQ(text(system, "VersionName"), "Harbour OS 5 (quay)");
    EXPECT_EQ(text(system, "MajorVersion"), "6");
    EXPECT_EQ(text(system, "Build"), "20");
    EXPECT_EQ(text(system, "HostName"), "board");
    EXPECT_EQ(text(system, "DomainName"), "example.lan");
    EXPECT_EQ(text(system, "Internet/ConnectionType"), "Offline");
    EXPECT_EQ(text(root, "Disks/Disk/Drive"), "/");
    EXPECT_EQ(text(root, "Disks/Disk/Capacity"), "");
    EXPECT_THAT(progress.problems, ElementsAre("Network: no network interfaces in /sys/class/net"));
}

TEST(Collector, TheMaskChoosesTheAreas) {
    for (const uint32_t mask :
         {0u, 0x1u | 0x80u | 0x2000u, 0x4u | 0x10u | 0x40u | 0x800u | 0x8000u | 0x10000u}) {
        RecordedProgress progress;
        HardwareDocument document = audit(workstation(), mask, progress);
        const pugi::xml_node root = document.Root().Node();
        EXPECT_THAT(childNames(root),
                    ElementsAre("ComputersHardware", "CPUs", "EnvironmentVars", "Folders", "OperatingSystem"))
            << mask;
        EXPECT_FALSE(root.attribute("computername"));
        EXPECT_TRUE(root.attribute("date"));
        EXPECT_FALSE(root.child("ComputersHardware").child("Display"));
        EXPECT_FALSE(root.child("ComputersHardware").child("LastBoot"));
        EXPECT_THAT(childNames(root.child("OperatingSystem")), ::testing::Not(Contains("HostName")));
        EXPECT_THAT(childNames(root.child("OperatingSystem")), ::testing::Not(Contains("Printers")));
        EXPECT_THAT(childNames(root.child("OperatingSystem")), ::testing::Not(Contains("Engines")));
    }
    RecordedProgress progress;
    HardwareDocument document = audit(workstation(), kMachineComponent | kDiskComponent, progress);
    EXPECT_THAT(childNames(document.Root().Node()),
                ElementsAre("ComputersHardware", "CPUs", "EnvironmentVars", "Folders", "MemoryDevices",
                            "OperatingSystem", "PortSlots", "Disks"));
}

TEST(Collector, AnAreaThatFailsIsReportedAndTheRestIsSaved) {
    auto sources = workstation();
    sources->beforePrinters = [] { throw std::runtime_error("the print service went away"); };
    sources->services.reset();
    sources->servicesProblem = "systemctl list-units: failed";
    RecordedProgress progress;
    std::vector<std::string> failedAreas;
    HardwareDocument document = audit(std::move(sources), kAllComponents, progress, &failedAreas);
    EXPECT_THAT(progress.problems, ElementsAre("Printers: the print service went away",
                                               "Services: systemctl list-units: failed"));
    EXPECT_THAT(failedAreas, ElementsAre("Printers", "Services"));
    const pugi::xml_node root = document.Root().Node();
    EXPECT_FALSE(root.child("OperatingSystem").child("Printers"));
    EXPECT_FALSE(root.child("Services"));
    EXPECT_THAT(childNames(root),
                ElementsAre("ComputersHardware", "CPUs", "EnvironmentVars", "Folders", "IPAddresses",
                            "MACAdresses", "MemoryDevices", "Networks", "OperatingSystem", "USBDevices",
                            "PortSlots", "Disks", "Storages"));
    EXPECT_EQ(progress.steps.back(), "Done Hardware Audit");
}

TEST(Collector, ADocumentThatCannotBeWrittenIsReported) {
    RecordedProgress progress;
    TQRSystemInfo info(kAllComponents, workstation(), &progress);
    info.Refresh();
    const std::string file =
        (std::filesystem::temp_directory_path() / "missing" / "diag-hardware.drd").string();
    std::string error;
    EXPECT_FALSE(info.SaveToXML(file, &error));
    EXPECT_THAT(error, HasSubstr(file));
    EXPECT_EQ(progress.steps.back(), "Save");
    ASSERT_EQ(progress.problems.size(), 1u);
    EXPECT_THAT(progress.problems[0], HasSubstr("Save: "));
    EXPECT_THAT(info.FailedAreas(), ElementsAre("Save"));
    // A new reading starts with nothing failed.
    info.Refresh();
    EXPECT_THAT(info.FailedAreas(), IsEmpty());
}

TEST(Collector, WithoutAProgressOfItsOwnTheAuditWritesTheReportersLog) {
    {
        TQRSystemInfo info(kAllComponents, workstation());
        info.Refresh();
        ASSERT_TRUE(info.SaveToXML(documentPath()));
    }
    const std::filesystem::path folder = SuiteFolder(kDataFolderWord);
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".log") logs.push_back(entry.path());
    }
    ASSERT_EQ(logs.size(), 1u) << folder;
    const std::string log = ReadFileText(logs[0].string()).value_or("");
    EXPECT_THAT(log, HasSubstr("\tStart Hardware Audit\r\n"));
    EXPECT_THAT(log, HasSubstr("\tDone Hardware Audit\r\n"));
}

TEST(Collector, SourcesStayInsideTheirRoots) {
    const std::string tree = FixtureSources::copyFixture("board");
    const FixtureSources sources(tree);
    std::ofstream(tree + "/outside.txt") << "not a system file";
    const std::pair<std::string, bool> paths[] = {
        {"/proc/uptime", true},          {"/etc/os-release", true},
        {"/proc/../outside.txt", false}, {"/etc/../../outside.txt", false},
        {"/procuptime", false},          {"/usr/lib/os-release", false},
        {"outside.txt", false},          {"", false},
    };
    for (const auto& [path, readable] : paths)
        EXPECT_EQ(sources.ReadFile(path).has_value(), readable) << path;
    EXPECT_TRUE(UdevProperties(sources, "../../outside.txt").empty());
}

TEST(Collector, ADocumentCollectedOnThisMachine) {
    RecordedProgress progress;
    TQRSystemInfo info(kAllComponents, &progress);
    info.Refresh();
    std::string error;
    ASSERT_TRUE(info.SaveToXML(documentPath(), &error)) << error;
    std::optional<HardwareDocument> document = HardwareDocument::Load(documentPath(), &error);
    ASSERT_TRUE(document) << error;
    const pugi::xml_node root = document->Root().Node();
    EXPECT_EQ(root.attribute("computername").value(), GetLocalComputerName());
    EXPECT_EQ(root.attribute("User").value(), GetLocalUserName());
    EXPECT_FALSE(std::string(root.attribute("date").value()).empty());
    EXPECT_TRUE(root.child("ComputersHardware"));
    EXPECT_TRUE(root.child("OperatingSystem"));
    EXPECT_GT(items(root.child("CPUs"), "CPU").size(), 0u);
    EXPECT_EQ(progress.steps.back(), "Done Hardware Audit");
}

}  // namespace
}  // namespace tw::hardware
