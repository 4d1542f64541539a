#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Writes raw SMBIOS structure tables for tests: each record is its formatted bytes
// (type, length and handle filled in) followed by its strings.
namespace tw::hardware::testing {

class SmbiosTableBuilder {
  public:
    // Formatted holds the bytes from offset 4 on; Strings are numbered from 1.
    SmbiosTableBuilder& add(uint8_t type, std::vector<uint8_t> formatted,
                            std::initializer_list<std::string> strings) {
        table_.push_back(static_cast<char>(type));
        table_.push_back(static_cast<char>(formatted.size() + 4));
        table_.push_back(static_cast<char>(handle_ & 0xFF));
        table_.push_back(static_cast<char>(handle_ >> 8));
        ++handle_;
        table_.append(formatted.begin(), formatted.end());
        for (const std::string& text : strings) {
            table_ += text;
            table_.push_back('\0');
        }
        if (strings.size() == 0) table_.push_back('\0');
        table_.push_back('\0');
        return *this;
    }
    SmbiosTableBuilder& end() { return add(127, {}, {}); }
    const std::string& table() const { return table_; }

    static void put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
        bytes.at(offset - 4) = static_cast<uint8_t>(value & 0xFF);
        bytes.at(offset - 3) = static_cast<uint8_t>(value >> 8);
    }
    static void put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
        put16(bytes, offset, static_cast<uint16_t>(value & 0xFFFF));
        put16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
    }

    // A processor record of SMBIOS 2.6 (0x2A bytes): socket, manufacturer and
    // version strings 1 to 3, asset tag 4, part number 5.
    static std::vector<uint8_t> processor(uint8_t voltage, uint16_t externalClock, uint16_t currentSpeed,
                                          uint8_t upgrade) {
        std::vector<uint8_t> bytes(0x2A - 4, 0);
        bytes[0x04 - 4] = 1;
        bytes[0x07 - 4] = 2;
        bytes[0x10 - 4] = 3;
        bytes[0x11 - 4] = voltage;
        put16(bytes, 0x12, externalClock);
        put16(bytes, 0x16, currentSpeed);
        bytes[0x19 - 4] = upgrade;
        bytes[0x21 - 4] = 4;
        bytes[0x22 - 4] = 5;
        return bytes;
    }

    // A memory device record of SMBIOS 3.3 (0x5C bytes): locator strings 1 and 2,
    // manufacturer 3, serial 4, asset tag 5, part number 6.
    static std::vector<uint8_t> memoryDevice(uint16_t size, uint32_t extendedSize, uint8_t formFactor,
                                             uint8_t memoryType, uint16_t speed, uint32_t extendedSpeed) {
        std::vector<uint8_t> bytes(0x5C - 4, 0);
        put16(bytes, 0x08, 64);
        put16(bytes, 0x0A, 64);
        put16(bytes, 0x0C, size);
        bytes[0x0E - 4] = formFactor;
        bytes[0x10 - 4] = 1;
        bytes[0x11 - 4] = 2;
        bytes[0x12 - 4] = memoryType;
        put16(bytes, 0x13, 0x0080);
        put16(bytes, 0x15, speed);
        bytes[0x17 - 4] = 3;
        bytes[0x18 - 4] = 4;
        bytes[0x19 - 4] = 5;
        bytes[0x1A - 4] = 6;
        put32(bytes, 0x1C, extendedSize);
        put32(bytes, 0x54, extendedSpeed);
        return bytes;
    }

    // A port connector record: designator strings 1 and 2.
    static std::vector<uint8_t> port(uint8_t internalConnector, uint8_t externalConnector, uint8_t portType) {
        return {1, internalConnector, 2, externalConnector, portType};
    }

  private:
    std::string table_;
    uint16_t handle_ = 0;
};

}  // namespace tw::hardware::testing
