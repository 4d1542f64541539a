#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records of the firmware's SMBIOS table the hardware audit reports: processors
// (type 4), memory devices (type 17) and port connectors (type 8). The table is
// outside input: a record that runs past the end ends the reading, and fields a
// record is too short for stay unknown.
namespace tw::hardware {

struct SmbiosProcessor {
    std::string socket;
    std::string manufacturer;
    std::string version;
    int upgrade = 0;
    std::optional<double> voltage;     // volts
    std::optional<int> currentSpeed;   // MHz
    std::optional<int> externalClock;  // MHz
    std::string assetTag;
    std::string partNumber;
};

struct SmbiosMemoryDevice {
    std::string deviceLocator;
    std::string bankLocator;
    std::string manufacturer;
    std::string serialNumber;
    std::string assetTag;
    std::string partNumber;
    int memoryType = 0;
    int formFactor = 0;
    uint16_t typeDetail = 0;
    std::optional<uint32_t> speed;  // MT/s
    std::string sizeInMegabytes;    // empty when unknown
    std::optional<int> totalWidth;  // bits
    std::optional<int> dataWidth;
};

struct SmbiosPort {
    std::string internalDesignator;
    int internalConnector = 0;
    std::string externalDesignator;
    int externalConnector = 0;
    int portType = 0;
};

struct SmbiosTables {
    std::vector<SmbiosProcessor> processors;
    std::vector<SmbiosMemoryDevice> memoryDevices;
    std::vector<SmbiosPort> ports;
};

// The records of a raw structure table (/sys/firmware/dmi/tables/DMI).
SmbiosTables ParseSmbiosTables(std::string_view table);

// A memory device's size in megabytes from its size word and its extended size:
// 0x7FFF defers to the extended size (in MB), bit 15 set means kilobytes (so 512 KB
// is "0.5"), 0xFFFF is unknown (empty) and 0 is an empty socket.
std::string MemorySizeInMegabytes(uint16_t size, uint32_t extendedSize);

// The names of the codes.
std::string ProcessorUpgradeName(int code);
std::string MemoryTypeName(int code);
std::string MemoryFormFactorName(int code);
// The names of the set type-detail bits, joined by commas.
std::string MemoryTypeDetailNames(uint16_t bits);
std::string ConnectorTypeName(int code);
std::string PortTypeName(int code);

}  // namespace tw::hardware
