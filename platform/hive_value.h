#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::platform {

// The kinds of data a hive value holds, as the registry knows them.
enum class HiveValueKind {
    String,        // REG_SZ
    ExpandString,  // REG_EXPAND_SZ: text with %NAME% references, kept unexpanded
    DWord,         // REG_DWORD
    QWord,         // REG_QWORD
    Binary,        // REG_BINARY
    MultiString,   // REG_MULTI_SZ
};

// One stored value. Only the member that belongs to `kind` is meaningful.
struct HiveValue {
    HiveValueKind kind = HiveValueKind::String;
    std::string text;                  // String, ExpandString: any bytes
    uint64_t number = 0;               // DWord (below 2^32), QWord
    std::vector<uint8_t> bytes;        // Binary
    std::vector<std::string> strings;  // MultiString

    static HiveValue makeString(std::string value, HiveValueKind kind = HiveValueKind::String);
    static HiveValue makeDWord(uint32_t value);
    static HiveValue makeQWord(uint64_t value);
    static HiveValue makeBinary(std::vector<uint8_t> value);
    static HiveValue makeMultiString(std::vector<std::string> value);

    bool operator==(const HiveValue&) const = default;
};

}  // namespace tw::platform
