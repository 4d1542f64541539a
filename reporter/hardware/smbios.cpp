/*
 * Reads a raw SMBIOS structure table, walking it structure by structure. Each structure is a
 * formatted part whose length is in its header, followed by a set of NUL-terminated strings that
 * ends with an extra NUL. ParseSmbiosTables bounds each structure, finds its strings with
 * stringsAt, and wraps both in a Record. The processor, memory-device and port readers then take
 * fields from the Record by their SMBIOS offsets. Every read is bounds-checked, so fields beyond a
 * short structure stay unknown instead of failing.
 */
#include "reporter/hardware/smbios.h"

#include "lib/strings.h"

namespace tw::hardware {
namespace {

// These are SMBIOS structure type numbers: processor 4, port connector 8, memory device 17 and the
// end-of-table marker 127.
constexpr uint8_t kProcessorType = 4;
constexpr uint8_t kPortConnectorType = 8;
constexpr uint8_t kMemoryDeviceType = 17;
constexpr uint8_t kEndOfTable = 127;

// One structure: its formatted part and its strings.
class Record {
  public:
    Record(std::string_view formatted, std::vector<std::string_view> strings)
        : formatted_(formatted), strings_(std::move(strings)) {}

    // Offsets count from the start of the structure, header included: the type is at 0, the length
    // at 1 and the handle at 2.
    bool has(size_t offset, size_t size) const { return offset + size <= formatted_.size(); }
    std::optional<uint8_t> byte(size_t offset) const {
        if (!has(offset, 1)) return std::nullopt;
        return static_cast<uint8_t>(formatted_[offset]);
    }
    std::optional<uint16_t> word(size_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        // Values are little-endian: bytes 0x34 then 0x12 give 0x1234. The has() check above
        // guarantees that both byte() calls succeed.
        return static_cast<uint16_t>(*byte(offset) | (*byte(offset + 1) << 8));
    }
    std::optional<uint32_t> dword(size_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        // This is built from two little-endian words, the low word first.
        return static_cast<uint32_t>(*word(offset) | (static_cast<uint32_t>(*word(offset + 2)) << 16));
    }
    // The string a byte at Offset points to (1-based); empty for 0 or a bad index.
    std::string text(size_t offset) const {
        const std::optional<uint8_t> index = byte(offset);
        // String numbers are 1-based and 0 means no string, so 1 selects strings_[0].
        if (!index || *index == 0 || *index > strings_.size()) return {};
        return Trim(strings_[*index - 1]);
    }

  private:
    std::string_view formatted_;
    std::vector<std::string_view> strings_;
};

std::optional<int> knownSpeed(std::optional<uint16_t> value) {
    if (!value || *value == 0) return std::nullopt;
    return *value;
}

std::optional<int> knownWidth(std::optional<uint16_t> value) {
    // A width of 0xFFFF means the width is unknown.
    if (!value || *value == 0xFFFF) return std::nullopt;
    return *value;
}

std::optional<double> processorVoltage(std::optional<uint8_t> value) {
    if (!value) return std::nullopt;
    // With bit 7 set, the low seven bits are the voltage in tenths of a volt: 0x8C gives 12, or
    // 1.2 V.
    if (*value & 0x80) return (*value & 0x7F) / 10.0;
    // Legacy: a bit for each voltage the socket supports.
    static constexpr double kLegacy[] = {5.0, 3.3, 2.9};
    for (int bit = 0; bit < 3; ++bit) {
        // The lowest set bit wins: 0x03 gives 5.0 V, and 0x04 gives 2.9 V.
        if (*value & (1 << bit)) return kLegacy[bit];
    }
    return std::nullopt;
}

SmbiosProcessor processorOf(const Record& record) {
    SmbiosProcessor processor;
    processor.socket = record.text(0x04);
    processor.manufacturer = record.text(0x07);
    processor.version = record.text(0x10);
    processor.voltage = processorVoltage(record.byte(0x11));
    processor.externalClock = knownSpeed(record.word(0x12));
    processor.currentSpeed = knownSpeed(record.word(0x16));
    processor.upgrade = record.byte(0x19).value_or(0);
    processor.assetTag = record.text(0x21);
    processor.partNumber = record.text(0x22);
    return processor;
}

SmbiosMemoryDevice memoryDeviceOf(const Record& record) {
    SmbiosMemoryDevice device;
    device.totalWidth = knownWidth(record.word(0x08));
    device.dataWidth = knownWidth(record.word(0x0A));
    // A structure too short for the size word leaves sizeInMegabytes empty. A missing extended
    // size is read as 0.
    if (const std::optional<uint16_t> size = record.word(0x0C))
        device.sizeInMegabytes = MemorySizeInMegabytes(*size, record.dword(0x1C).value_or(0));
    device.formFactor = record.byte(0x0E).value_or(0);
    device.deviceLocator = record.text(0x10);
    device.bankLocator = record.text(0x11);
    device.memoryType = record.byte(0x12).value_or(0);
    device.typeDetail = record.word(0x13).value_or(0);
    const std::optional<uint16_t> speed = record.word(0x15);
    // A speed of 0xFFFF defers to the 32-bit extended speed at 0x54, which stays unknown if the
    // structure is too short. A speed of 0 is unknown.
    if (speed == 0xFFFF) {
        device.speed = record.dword(0x54);
    } else if (speed && *speed != 0) {
        device.speed = *speed;
    }
    device.manufacturer = record.text(0x17);
    device.serialNumber = record.text(0x18);
    device.assetTag = record.text(0x19);
    device.partNumber = record.text(0x1A);
    return device;
}

SmbiosPort portOf(const Record& record) {
    SmbiosPort port;
    port.internalDesignator = record.text(0x04);
    port.internalConnector = record.byte(0x05).value_or(0);
    port.externalDesignator = record.text(0x06);
    port.externalConnector = record.byte(0x07).value_or(0);
    port.portType = record.byte(0x08).value_or(0);
    return port;
}

// The strings of a structure: from Start up to the double NUL that ends them.
// Nothing when the table ends first.
std::optional<std::pair<std::vector<std::string_view>, size_t>> stringsAt(std::string_view table,
                                                                          size_t start) {
    // The returned position is just past the closing NUL, which is where the next structure
    // starts.
    std::vector<std::string_view> strings;
    size_t position = start;
    // A structure without strings still ends in two NULs.
    if (position + 1 < table.size() && table[position] == '\0' && table[position + 1] == '\0')
        return std::pair{strings, position + 2};
    while (position < table.size()) {
        const size_t end = table.find('\0', position);
        if (end == std::string_view::npos) return std::nullopt;
        strings.push_back(table.substr(position, end - position));
        position = end + 1;
        // A NUL right after a string's own terminator ends the set. Example: "A\0B\0\0" from
        // offset 0 gives {"A","B"} and the position 5.
        if (position < table.size() && table[position] == '\0') return std::pair{strings, position + 1};
    }
    // A table that ends inside a string set yields nothing, and the caller then stops reading.
    return std::nullopt;
}

}  // namespace

SmbiosTables ParseSmbiosTables(std::string_view table) {
    SmbiosTables tables;
    size_t position = 0;
    // Four bytes are needed for the header: type, length and the two-byte handle.
    while (position + 4 <= table.size()) {
        const auto type = static_cast<uint8_t>(table[position]);
        const auto length = static_cast<uint8_t>(table[position + 1]);
        // A length below the header's size, or past the end of the table, stops the walk instead
        // of reading out of bounds.
        if (length < 4 || position + length > table.size()) break;
        const auto strings = stringsAt(table, position + length);
        if (!strings) break;
        const Record record(table.substr(position, length), strings->first);
        if (type == kProcessorType) tables.processors.push_back(processorOf(record));
        if (type == kMemoryDeviceType) tables.memoryDevices.push_back(memoryDeviceOf(record));
        if (type == kPortConnectorType) tables.ports.push_back(portOf(record));
        // The end-of-table structure stops the walk, so anything after it is ignored.
        if (type == kEndOfTable) break;
        // The next structure starts after this one's string set, not after its formatted part.
        position = strings->second;
    }
    return tables;
}

std::string MemorySizeInMegabytes(uint16_t size, uint32_t extendedSize) {
    if (size == 0xFFFF) return {};
    // Bit 31 of the extended size is masked off before printing.
    if (size == 0x7FFF) return std::to_string(extendedSize & 0x7FFFFFFF);
    // With bit 15 clear, the value is already in megabytes, so 0 gives "0".
    if (!(size & 0x8000)) return std::to_string(size);
    // Kilobytes: whole megabytes, then the exact binary fraction in decimals.
    const uint32_t kilobytes = size & 0x7FFF;
    std::string text = std::to_string(kilobytes / 1024);
    // The remainder is in 1024ths of a megabyte. Because 1024 is a power of two, the decimal
    // digits always end.
    uint32_t rest = kilobytes % 1024;
    if (rest != 0) text += '.';
    // Each pass yields one decimal digit. For 384 KB (0x8180): 0, then 3840/1024 gives 3 with 768
    // left, then 7 with 512 left, then 5, so "0.375".
    while (rest != 0) {
        rest *= 10;
        text += static_cast<char>('0' + rest / 1024);
        rest %= 1024;
    }
    return text;
}

}  // namespace tw::hardware
