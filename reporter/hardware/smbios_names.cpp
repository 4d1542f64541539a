// The names of the SMBIOS codes the hardware audit writes, indexed by code.
#include <array>

#include "reporter/hardware/audit_text.h"
#include "reporter/hardware/smbios.h"

namespace tw::hardware {
namespace {

// Entry i names processor upgrade code i. Code 0 is unnamed, so "Other" is 1 and "Unknown" is 2,
// and the sockets follow in code order.
constexpr std::string_view kProcessorUpgrades[] = {"",
                                                   "Other",
                                                   "Unknown",
                                                   "Daughter Board",
                                                   "ZIF Socket",
                                                   "Replaceable Piggy Back",
                                                   "None",
                                                   "LIF Socket",
                                                   "Slot 1",
                                                   "Slot 2",
                                                   "370-pin Socket",
                                                   "Slot A",
                                                   "Slot M",
                                                   "Socket 423",
                                                   "Socket A (Socket 462)",
                                                   "Socket 478",
                                                   "Socket 754",
                                                   "Socket 940",
                                                   "Socket 939",
                                                   "Socket mPGA604",
                                                   "Socket LGA771",
                                                   "Socket LGA775",
                                                   "Socket S1",
                                                   "Socket AM2",
                                                   "Socket F (1207)",
                                                   "Socket LGA1366",
                                                   "Socket G34",
                                                   "Socket AM3",
                                                   "Socket C32",
                                                   "Socket LGA1156",
                                                   "Socket LGA1567",
                                                   "Socket PGA988A",
                                                   "Socket BGA1288",
                                                   "Socket rPGA988B",
                                                   "Socket BGA1023",
                                                   "Socket BGA1224",
                                                   "Socket LGA1155",
                                                   "Socket LGA1356",
                                                   "Socket LGA2011",
                                                   "Socket FS1",
                                                   "Socket FS2",
                                                   "Socket FM1",
                                                   "Socket FM2",
                                                   "Socket LGA2011-3",
                                                   "Socket LGA1356-3",
                                                   "Socket LGA1150",
                                                   "Socket BGA1168",
                                                   "Socket BGA1234",
                                                   "Socket BGA1364",
                                                   "Socket AM4",
                                                   "Socket LGA1151",
                                                   "Socket BGA1356",
                                                   "Socket BGA1440",
                                                   "Socket BGA1515",
                                                   "Socket LGA3647-1",
                                                   "Socket SP3",
                                                   "Socket SP3r2",
                                                   "Socket LGA2066",
                                                   "Socket BGA1392",
                                                   "Socket BGA1510",
                                                   "Socket BGA1528",
                                                   "Socket LGA4189",
                                                   "Socket LGA1200",
                                                   "Socket LGA4677",
                                                   "Socket LGA1700",
                                                   "Socket BGA1744",
                                                   "Socket BGA1781",
                                                   "Socket BGA1211",
                                                   "Socket BGA2422",
                                                   "Socket LGA1211",
                                                   "Socket LGA2422",
                                                   "Socket LGA5773",
                                                   "Socket BGA5773"};

// Entry i names memory type code i. The entries for codes 21 to 23 are empty strings, so DDR3 sits
// at 24 and DDR5 at 34.
constexpr std::string_view kMemoryTypes[] = {
    "",      "Other", "Unknown", "DRAM",   "EDRAM",        "VRAM",   "SRAM",   "RAM",
    "ROM",   "Flash", "EEPROM",  "FEPROM", "EPROM",        "CDRAM",  "3DRAM",  "SDRAM",
    "SGRAM", "RDRAM", "DDR",     "DDR2",   "DDR2 FB-DIMM", "",       "",       "",
    "DDR3",  "FBD2",  "DDR4",    "LPDDR",  "LPDDR2",       "LPDDR3", "LPDDR4", "Logical non-volatile device",
    "HBM",   "HBM2",  "DDR5",    "LPDDR5", "HBM3"};

// Entry i names form factor code i, from "Other" at 1 to "Die" at 16. Code 0 is empty.
constexpr std::string_view kFormFactors[] = {
    "",     "Other", "Unknown",      "SIMM", "SIP",    "Chip",  "DIP",     "ZIP", "Proprietary Card",
    "DIMM", "TSOP",  "Row of chips", "RIMM", "SODIMM", "SRIMM", "FB-DIMM", "Die"};

// Bit 0 is reserved.
constexpr std::string_view kTypeDetails[] = {"",
                                             "Other",
                                             "Unknown",
                                             "Fast-paged",
                                             "Static column",
                                             "Pseudo-static",
                                             "RAMBUS",
                                             "Synchronous",
                                             "CMOS",
                                             "EDO",
                                             "Window DRAM",
                                             "Cache DRAM",
                                             "Non-volatile",
                                             "Registered (Buffered)",
                                             "Unbuffered (Unregistered)",
                                             "LRDIMM"};

// Entry i names connector type code i, from "None" at 0 to "USB Type-C Receptacle" at 35. Codes
// from 0xA0 on are kept apart in kHighConnectorTypes, since a table indexed up to 0xFF would be
// almost entirely empty.
constexpr std::string_view kConnectorTypes[] = {"None",
                                                "Centronics",
                                                "Mini Centronics",
                                                "Proprietary",
                                                "DB-25 pin male",
                                                "DB-25 pin female",
                                                "DB-15 pin male",
                                                "DB-15 pin female",
                                                "DB-9 pin male",
                                                "DB-9 pin female",
                                                "RJ-11",
                                                "RJ-45",
                                                "50-pin MiniSCSI",
                                                "Mini-DIN",
                                                "Micro-DIN",
                                                "PS/2",
                                                "Infrared",
                                                "HP-HIL",
                                                "Access Bus (USB)",
                                                "SSA SCSI",
                                                "Circular DIN-8 male",
                                                "Circular DIN-8 female",
                                                "On Board IDE",
                                                "On Board Floppy",
                                                "9-pin Dual Inline (pin 10 cut)",
                                                "25-pin Dual Inline (pin 26 cut)",
                                                "50-pin Dual Inline",
                                                "68-pin Dual Inline",
                                                "On Board Sound Input from CD-ROM",
                                                "Mini-Centronics Type-14",
                                                "Mini-Centronics Type-26",
                                                "Mini-jack (headphones)",
                                                "BNC",
                                                "1394",
                                                "SAS/SATA Plug Receptacle",
                                                "USB Type-C Receptacle"};

// Entry i names port type code i, from "None" at 0 to "Thunderbolt" at 35. The low code 25 "PC-98"
// here is a port type, separate from the connector code 0xA0 of the same name.
constexpr std::string_view kPortTypes[] = {"None",
                                           "Parallel Port XT/AT Compatible",
                                           "Parallel Port PS/2",
                                           "Parallel Port ECP",
                                           "Parallel Port EPP",
                                           "Parallel Port ECP/EPP",
                                           "Serial Port XT/AT Compatible",
                                           "Serial Port 16450 Compatible",
                                           "Serial Port 16550 Compatible",
                                           "Serial Port 16550A Compatible",
                                           "SCSI Port",
                                           "MIDI Port",
                                           "Joy Stick Port",
                                           "Keyboard Port",
                                           "Mouse Port",
                                           "SSA SCSI",
                                           "USB",
                                           "FireWire (IEEE P1394)",
                                           "PCMCIA Type I",
                                           "PCMCIA Type II",
                                           "PCMCIA Type III",
                                           "Cardbus",
                                           "Access Bus Port",
                                           "SCSI II",
                                           "SCSI Wide",
                                           "PC-98",
                                           "PC-98-Hireso",
                                           "PC-H98",
                                           "Video Port",
                                           "Audio Port",
                                           "Modem Port",
                                           "Network Port",
                                           "SATA",
                                           "SAS",
                                           "MFDP",
                                           "Thunderbolt"};

// Codes from 0xA0 on, and the catch-all 0xFF.
struct HighCode {
    // This is the SMBIOS code as it appears in the structure's byte, compared exactly.
    int code;
    // This name is returned as written when the code matches.
    std::string_view name;
};
// These connector codes are far past the end of kConnectorTypes. 0xFF, "Other", catches connectors
// that fit no listed type.
constexpr HighCode kHighConnectorTypes[] = {{0xA0, "PC-98"},     {0xA1, "PC-98Hireso"}, {0xA2, "PC-H98"},
                                            {0xA3, "PC-98Note"}, {0xA4, "PC-98Full"},   {0xFF, "Other"}};
// These are the port codes from 0xA0 on, plus 0xFF as "Other". They lie past the end of
// kPortTypes.
constexpr HighCode kHighPortTypes[] = {
    {0xA0, "8251 Compatible"}, {0xA1, "8251 FIFO Compatible"}, {0xFF, "Other"}};

// Looks up the code in the short list of high codes first, so 0xA2 gives "PC-H98" for a connector
// and 0xFF gives "Other" for either kind. Any code not listed there goes to NamedCode with the low
// table.
std::string withHighCodes(std::span<const std::string_view> names, std::span<const HighCode> high, int code) {
    // This is a linear scan, which is enough for lists of a few entries.
    for (const HighCode& entry : high) {
        if (entry.code == code) return std::string(entry.name);
    }
    // The low table and the code are passed on unchanged, so a low code gets the same result as a
    // table without high codes.
    return NamedCode(names, code);
}

}  // namespace

// The code comes from the processor structure's upgrade byte, which reads 0 when the structure is
// too short.
std::string ProcessorUpgradeName(int code) {
    return NamedCode(kProcessorUpgrades, code);
}

// The code comes from the memory device's type byte. A code in the 21 to 23 range reaches empty
// table entries.
std::string MemoryTypeName(int code) {
    return NamedCode(kMemoryTypes, code);
}

// The code comes from the memory device's form factor byte, which reads 0 when the structure is
// too short.
std::string MemoryFormFactorName(int code) {
    return NamedCode(kFormFactors, code);
}

// Unlike the other name functions, this one reads a bit field, so several names can apply at once.
// Example: 0x2080 has bits 7 and 13 set and gives "Synchronous, Registered (Buffered)".
std::string MemoryTypeDetailNames(uint16_t bits) {
    std::string names;
    // The scan starts at bit 1, since bit 0 is reserved and its entry is empty. The table has 16
    // entries, so it covers bits 1 to 15 of the word.
    for (size_t bit = 1; bit < std::size(kTypeDetails); ++bit) {
        // Bits that are clear add nothing, so 0 gives an empty string.
        if (!(bits & (1u << bit))) continue;
        // A separator goes in only between names, never before the first one.
        if (!names.empty()) names += ", ";
        names += kTypeDetails[bit];
    }
    return names;
}

// Serves both the internal and the external connector byte of a port structure.
std::string ConnectorTypeName(int code) {
    return withHighCodes(kConnectorTypes, kHighConnectorTypes, code);
}

// Takes the port structure's port type byte and resolves the high codes 0xA0, 0xA1 and 0xFF before
// the low table.
std::string PortTypeName(int code) {
    return withHighCodes(kPortTypes, kHighPortTypes, code);
}

}  // namespace tw::hardware
