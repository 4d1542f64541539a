/*
 * Each write function copies one area of the collected AuditFacts into the generated XML binding
 * under the root element. kSections pairs each writer with the progress message logged before it,
 * and AuditSections hands that table out so a caller can run the writers in order with one
 * AuditContext. Areas held as optional (machine, network, drives, storages, services and others)
 * are checked first, and their sections are skipped when absent. Optional single values turn into
 * empty text through decimal and flag. The bios, description and memory writers each fetch
 * ComputersHardware again and fill different fields of it, while writeEngines and writePartition
 * are called from inside other writers.
 */
#include "reporter/hardware/audit_writer.h"

#include "lib/float_format.h"
#include "reporter/hardware/audit_text.h"

namespace tw::hardware {
namespace {

// Unit text written beside both CPU frequencies, the reported one and the BIOS one.
constexpr std::string_view kMegahertz = "Mhz";

// An unset value gives "" instead of a number, and a set 2400 gives "2400".
template <class Number>
std::string decimal(std::optional<Number> value) {
    return value ? std::to_string(*value) : std::string();
}

// Keeps three states apart: unknown gives "", true "1", false "0".
std::string flag(std::optional<bool> value) {
    return value ? FlagText(*value) : std::string();
}

template <class Item>
void setNameAndValue(Item item, std::string_view line) {
    // The split is at the last "=", so "A=b=c" yields name "A=b" and value "c".
    const auto [name, value] = NameAndValue(line);
    item.Set("Name", name);
    item.Set("Value", value);
}

void writeRoot(const AuditContext& context, TXMLHardwareType& root) {
    // The computer name and user are written only with machine facts. The date is always written,
    // taken from the context's time rather than from when the facts were read.
    if (const auto& machine = context.facts.machine) root.SetAttribute("computername", machine->computerName);
    root.SetAttribute("date", DateTimeText(context.now));
    if (const auto& machine = context.facts.machine) root.SetAttribute("User", machine->userName);
}

void writeBios(const AuditContext& context, TXMLHardwareType& root) {
    const auto& machine = context.facts.machine;
    // Without machine facts none of these BIOS fields are written at all.
    if (!machine) return;
    TXMLComputersHardwareType hardware = root.ComputersHardware();
    // An unknown boot time or uptime still leaves its field, as empty text, while an unknown BIOS
    // date below leaves no BiosDate at all.
    hardware.Set("LastBoot", machine->lastBoot ? DateTimeText(*machine->lastBoot) : std::string());
    hardware.Set("SystemUpTime",
                 machine->upTimeSeconds ? DurationInWords(*machine->upTimeSeconds) : std::string());
    hardware.Set("ComputerType", decimal(machine->chassisModel));
    hardware.Set("BiosName", machine->biosName);
    if (machine->biosDate) hardware.Set("BiosDate", DateTimeText(*machine->biosDate));
    hardware.Set("BiosCopyright", machine->biosCopyright);
}

void writeDescription(const AuditContext& context, TXMLHardwareType& root) {
    if (const auto& machine = context.facts.machine)
        root.ComputersHardware().Set("ComputerDescription", machine->description);
}

void writeMemory(const AuditContext& context, TXMLHardwareType& root) {
    // Memory facts are not optional, so these fields are always written; pageSize is a plain
    // number and never empty.
    const MemoryFacts& memory = context.facts.memory;
    TXMLComputersHardwareType hardware = root.ComputersHardware();
    hardware.Set("MemoryPhysicalTotal", decimal(memory.physicalTotal));
    hardware.Set("MemoryPhysicalFree", decimal(memory.physicalFree));
    hardware.Set("MemoryPageFileTotal", decimal(memory.pageFileTotal));
    hardware.Set("MemoryPageFileFree", decimal(memory.pageFileFree));
    hardware.Set("MemoryVirtualTotal", decimal(memory.virtualTotal));
    hardware.Set("MemoryVirtualFree", decimal(memory.virtualFree));
    hardware.Set("MemoryPageSize", std::to_string(memory.pageSize));
    // The display adapter goes under ComputersHardware's Display only when it was read.
    if (context.facts.displayAdapter) hardware.Display().Set("Adapter", *context.facts.displayAdapter);
}

void writeProcessors(const AuditContext& context, TXMLHardwareType& root) {
    const std::vector<ProcessorFacts>& processors = context.facts.processors;
    const auto& machine = context.facts.machine;
    // An index loop is used because SMBIOS processor records are matched to the system's
    // processors by position.
    for (size_t i = 0; i < processors.size(); ++i) {
        TXMLCPUType cpu = root.CPUs().Add();
        cpu.Set("CPUName", processors[i].name);
        cpu.Set("GenericName", processors[i].genericName);
        cpu.Set("MarketingName", processors[i].marketingName);
        cpu.Set("CPUFrequency", decimal(processors[i].frequencyMhz));
        cpu.Set("UnitCPUFrequencyType", kMegahertz);
        cpu.Set("SerialNumber", processors[i].serialNumber);
        // Processors past the SMBIOS records keep only the fields above: with two processors and
        // one record, the second gets no Socket, Voltage or the rest.
        if (!machine || i >= machine->smbios.processors.size()) continue;
        const SmbiosProcessor& record = machine->smbios.processors[i];
        cpu.Set("Socket", record.socket);
        cpu.Set("Manufacturer", record.manufacturer);
        cpu.Set("Version", record.version);
        cpu.Set("UpgradeInterface", ProcessorUpgradeName(record.upgrade));
        // Voltage is formatted with one decimal through the "0.0" pattern; an unknown voltage is
        // empty.
        cpu.Set("Voltage", record.voltage ? FormatFloat("0.0", *record.voltage) : std::string());
        cpu.Set("BiosFrequency", decimal(record.currentSpeed));
        cpu.Set("UnitFrequencyType", kMegahertz);
        cpu.Set("ExternalFrequency", decimal(record.externalClock));
        cpu.Set("AssetTag", record.assetTag);
        cpu.Set("PartNumber", record.partNumber);
    }
}

void writeEnvironment(const AuditContext& context, TXMLHardwareType& root) {
    // Lines are filtered before the split; the filter keeps "=", so the split still finds the last
    // one. Folder, IP and MAC lines below go in unfiltered.
    for (const std::string& line : context.facts.system.environment)
        setNameAndValue(root.EnvironmentVars().Add(), FilterEnvChars(line));
}

void writeFolders(const AuditContext& context, TXMLHardwareType& root) {
    for (const std::string& line : context.facts.system.folders)
        setNameAndValue(root.Folders().Add(), line);
}

void writeIpAddresses(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.network) return;
    // Each line becomes one item, split at its last "=" into Name and Value.
    for (const std::string& line : context.facts.network->ipAddressLines)
        setNameAndValue(root.IPAddresses().Add(), line);
}

void writeMacAddresses(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.network) return;
    for (const std::string& line : context.facts.network->macAddressLines)
        setNameAndValue(root.MACAdresses().Add(), line);
}

void writeMemoryDevices(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.machine) return;
    // One MemoryDevice is written per SMBIOS memory-device record. Type, details and form factor
    // go through name lookups, and Size is copied as held, with the fixed units MB and MHz.
    for (const SmbiosMemoryDevice& record : context.facts.machine->smbios.memoryDevices) {
        TXMLMemoryDeviceType device = root.MemoryDevices().Add();
        device.Set("DeviceLocator", record.deviceLocator);
        device.Set("BankLocator", record.bankLocator);
        device.Set("Manufacturer", record.manufacturer);
        device.Set("SerialNumber", record.serialNumber);
        device.Set("AssetTag", record.assetTag);
        device.Set("PartNumber", record.partNumber);
        device.Set("Device", MemoryTypeName(record.memoryType));
        device.Set("TypeDetails", MemoryTypeDetailNames(record.typeDetail));
        device.Set("FormFactor", MemoryFormFactorName(record.formFactor));
        device.Set("Speed", decimal(record.speed));
        device.Set("Size", record.sizeInMegabytes);
        device.Set("UnitSizeType", "MB");
        device.Set("UnitSpeedType", "MHz");
        device.Set("TotalWidth", decimal(record.totalWidth));
        device.Set("DataWidth", decimal(record.dataWidth));
    }
}

void writeNetworks(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.network) return;
    for (const NetworkAdapterFacts& adapter : context.facts.network->adapters) {
        TXMLNetworkType network = root.Networks().Add();
        network.Set("Name", adapter.name);
        network.Set("PhysicalAddress", adapter.physicalAddress);
        network.Set("Typ", adapter.typeName);
        // Address lists are comma-joined, and entries holding blanks, commas or quotes are quoted.
        network.Set("NicIPAddress", CommaText(adapter.addresses));
        network.Set("Gateway_IPAddress", CommaText(adapter.gateways));
        // Routes name no mask for their gateway.
        network.Set("Gateway_IPMask", "");
        network.Set("DHCP_IPAddress", CommaText(adapter.dhcpServers));
        // DHCP servers come without masks here, and no name is resolved by WINS.
        network.Set("DHCP_IPMask", "");
        // WINS is never filled, so these fields stay empty and HasWins is always "0".
        network.Set("PrimaryWINS_IPAddress", "");
        network.Set("PrimaryWINS_IPMask", "");
        network.Set("SecondaryWINS_IPAddress", "");
        network.Set("SecondaryWINS_IPMask", "");
        network.Set("HasDHCP", FlagText(adapter.dhcpEnabled));
        network.Set("HasWins", FlagText(false));
    }
}

// Precondition: facts.scsiDevices is set. The loop below dereferences it unchecked, and the only
// caller checks it before calling.
void writeEngines(const AuditContext& context, TXMLEnginesType engines) {
    // None of these libraries exists here; the elements stay for the receiver.
    engines.Set("ODBC", "");
    // These library fields and the DirectX version are always empty; only the ASPI adaptor list
    // carries data.
    engines.Set("BDE", "");
    engines.Set("DAO", "");
    engines.Set("ADO", "");
    engines.Set("NET", "");
    engines.Set("OpenGL", "");
    engines.Set("IE", "");
    engines.DirectX().Set("Version", "");
    TXMLASPI32Type aspi = engines.ASPI32();
    aspi.Set("ASPI", "");
    for (const ScsiDeviceFacts& device : *context.facts.scsiDevices) {
        // One ASPIAdaptor per SCSI device, with the fields as ReadScsiDevices filled them.
        TXMLASPIAdaptorType adaptor = aspi.ASPIAdaptor().Add();
        adaptor.Set("LUN", device.lun);
        adaptor.Set("ID", device.id);
        adaptor.Set("Vendor", device.vendor);
        adaptor.Set("Model", device.model);
        adaptor.Set("Typ", device.typeName);
        adaptor.Set("Status", device.status);
        adaptor.Set("Extra", device.extra);
        adaptor.Set("Revision", device.revision);
    }
}

void writeOperatingSystem(const AuditContext& context, TXMLHardwareType& root) {
    const OperatingSystemFacts& facts = context.facts.system;
    // OperatingSystem is fetched unconditionally, so it appears even when every value below is
    // empty.
    TXMLOperatingSystemType system = root.OperatingSystem();
    system.Set("Platform", facts.platform);
    system.Set("VersionName", facts.versionName);
    system.Set("MajorVersion", decimal(facts.majorVersion));
    system.Set("MinorVersion", decimal(facts.minorVersion));
    system.Set("Build", decimal(facts.build));
    system.Set("CSD", facts.csd);
    // Product ID and DVD region stay empty, and NTBased is fixed at 0.
    system.Set("ProductID", "");
    system.Set("InstallDate", facts.installDate ? DateTimeText(*facts.installDate) : std::string());
    system.Set("RegisteredUser", facts.registeredUser);
    system.Set("RegisteredOrganisation", facts.registeredOrganisation);
    system.Set("DVDRegion", "");
    system.SetInteger("NTBased", 0);
    system.Set("OSString", facts.osString);
    system.Set("TimeZone", facts.locale.timeZone);
    system.Set("AbbreviateCountryCode", facts.locale.names.countryAbbreviation);
    system.Set("AbbreviateLanguageCode", facts.locale.names.languageAbbreviation);
    system.Set("CountryCode", facts.locale.names.countryCode);
    system.Set("FullCountryCode", facts.locale.names.countryName);
    system.Set("FullLocalizeLanguageName", facts.locale.names.languageName);
    // Host, domain, DNS suffix and DNS servers are written only when network facts were read;
    // NodeType stays empty.
    if (const auto& network = context.facts.network) {
        system.Set("HostName", network->hostName);
        system.Set("DomainName", network->domainName);
        system.Set("PrimaryDNSSuffix", network->primaryDnsSuffix);
        system.Set("NodeType", "");
        system.Set("DNSServers", CommaText(network->dnsServers));
    }
    TXMLInternetType internet = system.Internet();
    internet.Set("DefaultBrowser", facts.internet.defaultBrowser);
    internet.Set("DefaultMailClient", facts.internet.defaultMailClient);
    internet.Set("ConnectionType", facts.internet.connectionType);
    for (const std::string& server : facts.internet.proxyServers)
        internet.ProxyServer().Add(server);
    if (const auto& printers = context.facts.printers) {
        for (const PrinterFacts& queue : *printers) {
            TXMLPrinterType printer = system.Printers().Add();
            printer.Set("Name", queue.name);
            printer.Set("Driver", queue.driver);
            printer.Set("Port", queue.port);
            printer.Set("Location", queue.location);
            printer.Set("Comments", queue.comment);
            printer.Set("Share", queue.share);
            // "1" only for the queue whose name matched the default in PrinterFactsOf.
            printer.Set("DefaultPrinter", FlagText(queue.isDefault));
        }
    }
    // Engines, and with it the ASPI data, is written only when SCSI devices were read, which is
    // what lets writeEngines dereference them unchecked.
    if (context.facts.scsiDevices) writeEngines(context, system.Engines());
}

void writeUsbDevices(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.usbDevices) return;
    // The wrapper is fetched before the loop, so USBDevices appears even with no devices once the
    // area was read.
    TXMLUSBDevicesType devices = root.USBDevices();
    for (const UsbDeviceFacts& facts : *context.facts.usbDevices) {
        TXMLUSBDeviceType device = devices.Add();
        device.Set("Manufacturer", facts.manufacturer);
        device.Set("Product", facts.product);
        device.Set("MajorVersion", decimal(facts.majorVersion));
        device.Set("MinorVersion", decimal(facts.minorVersion));
        device.Set("ClassName", facts.className);
        device.Set("Port", decimal(facts.port));
    }
}

void writePorts(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.machine) return;
    // One PortSlot per SMBIOS port record; port and connector types go through name lookups.
    for (const SmbiosPort& record : context.facts.machine->smbios.ports) {
        TXMLPortSlotType port = root.PortSlots().Add();
        port.Set("typ", PortTypeName(record.portType));
        port.Set("InternalDesignator", record.internalDesignator);
        port.Set("InternalConnector", ConnectorTypeName(record.internalConnector));
        port.Set("ExternalDesignator", record.externalDesignator);
        port.Set("ExternalConnector", ConnectorTypeName(record.externalConnector));
    }
}

void writeDisks(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.drives) return;
    for (const DriveFacts& facts : *context.facts.drives) {
        TXMLDiskType disk = root.Disks().Add();
        disk.Set("Drive", facts.mountPoint);
        disk.Set("VolumeLabel", facts.volumeLabel);
        disk.Set("Typ", facts.mediaType);
        disk.Set("FileSystem", facts.fileSystem);
        disk.Set("UNC", facts.unc);
        disk.Set("SerialNumber", facts.serialNumber);
        disk.Set("Capacity", decimal(facts.capacity));
        disk.Set("FreeSpace", decimal(facts.freeSpace));
        disk.Set("BytesPerSector", decimal(facts.bytesPerSector));
        disk.Set("SectorsPerCluster", decimal(facts.sectorsPerCluster));
        disk.Set("FreeClusters", decimal(facts.freeClusters));
        disk.Set("TotalClusters", decimal(facts.totalClusters));
        // Flags are packed by FileFlagsToInt: a volume with CasePreservedNames and UnicodeOnDisk
        // gives "10".
        disk.Set("Flags", std::to_string(FileFlagsToInt(facts.flags)));
    }
}

void writePartition(const PartitionFacts& facts, TXMLPartitionType partition) {
    partition.Set("Name", facts.name);
    // Only the drive is passed through XmlEscape here, so its trailing blanks are dropped and
    // non-ASCII becomes references.
    partition.Set("Drive", XmlEscape(facts.mountPoint));
    // A partition without a table record gets only Name and Drive.
    if (!facts.record) return;
    const PartitionRecordFacts& record = *facts.record;
    partition.Set("PartitionNumber", std::to_string(record.number));
    partition.Set("StartingOffset", std::to_string(record.startingOffset));
    partition.Set("PartitionLength", std::to_string(record.length));
    partition.Set("HiddenSectors", std::to_string(record.hiddenSectors));
    // PartitionNum takes the record's kind, while PartitionNumber above holds its number.
    partition.Set("PartitionNum", record.kind);
    partition.Set("PartitionType", record.typeName);
    partition.Set("BootIndicator", FlagText(record.bootable));
    // A partition counts as recognized when a type name was found, so an unnamed type gives "0";
    // RewritePartition is always "0".
    partition.Set("RecognizedPartition", FlagText(!record.typeName.empty()));
    partition.Set("RewritePartition", FlagText(false));
}

void writeStorages(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.storages) return;
    // Fetched before the loop, so Storages appears even with no storage devices.
    TXMLStoragesType storages = root.Storages();
    for (const StorageFacts& facts : *context.facts.storages) {
        TXMLStorageType storage = storages.Add();
        storage.Set("Name", facts.name);
        storage.Set("SerialNumber", facts.serialNumber);
        storage.Set("ModelNumber", facts.model);
        storage.Set("RevisionNumber", facts.revision);
        storage.Set("DeviceType", decimal(facts.deviceType));
        // The drive geometry, ECC and buffer sizes and ATA version need the device
        // opened with privileges; they stay empty.
        storage.Set("CylinderCount", "");
        storage.Set("SectorsPerTrack", "");
        storage.Set("BytesPerSector", decimal(facts.bytesPerSector));
        storage.Set("HeadCount", "");
        storage.Set("ECCCode", "");
        storage.Set("BufferSize", "");
        storage.Set("Capacity", decimal(facts.capacity));
        storage.Set("ATAVersion", "");
        // SMART support and activity use the three-state flag, so unknown stays empty.
        storage.Set("SMARTSupport", flag(facts.smartSupport));
        storage.Set("SMARTActive", flag(facts.smartActive));
        TXMLCDRWPropertiesType optical = storage.CDRWProperties();
        // optical is read by position, indices 0 to 8 in the order of these nine fields, so it
        // needs at least nine entries.
        optical.Set("Read_CDR", FlagText(facts.optical[0]));
        optical.Set("Read_CDRW", FlagText(facts.optical[1]));
        optical.Set("Write_CDR", FlagText(facts.optical[2]));
        optical.Set("Write_CDRW", FlagText(facts.optical[3]));
        optical.Set("Read_DVDROM", FlagText(facts.optical[4]));
        optical.Set("Read_DVDR", FlagText(facts.optical[5]));
        optical.Set("Read_DVDRAM", FlagText(facts.optical[6]));
        optical.Set("Write_DVDR", FlagText(facts.optical[7]));
        optical.Set("Write_DVDRAM", FlagText(facts.optical[8]));
        // Each partition is written into a new Partition item of this storage.
        for (const PartitionFacts& partition : facts.partitions)
            writePartition(partition, storage.Partition().Add());
    }
}

void writeServices(const AuditContext& context, TXMLHardwareType& root) {
    if (!context.facts.services) return;
    for (const ServiceFacts& facts : *context.facts.services) {
        TXMLServiceType service = root.Services().Add();
        service.Set("ServiceName", facts.displayName);
        // Status and start-up are written as raw numbers, not names.
        service.Set("Status", std::to_string(facts.status));
        service.Set("StartUp", std::to_string(facts.startUp));
    }
}

// The order here is the order in which the sections run and the document holds them; each string
// is the progress message logged before its writer.
constexpr AuditSection kSections[] = {
    {"Start Hardware Audit", writeRoot},
    {"Start Hardware Bios", writeBios},
    {"PC Description", writeDescription},
    {"Memory", writeMemory},
    {"CPU", writeProcessors},
    {"Environment", writeEnvironment},
    {"Folders", writeFolders},
    {"IP Addresses", writeIpAddresses},
    {"MAC Addresses", writeMacAddresses},
    {"MemoryDevice", writeMemoryDevices},
    {"Network", writeNetworks},
    {"OperatingSystem", writeOperatingSystem},
    {"USBDevices", writeUsbDevices},
    {"Ports", writePorts},
    {"Disks", writeDisks},
    {"Storage", writeStorages},
    {"Services", writeServices},
};

}  // namespace

// A view of a static table, valid for the life of the program.
std::span<const AuditSection> AuditSections() {
    return kSections;
}

}  // namespace tw::hardware
