#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/health/core/workstation_record.h"

// Measurement records and their files, written and read whole.
namespace tw::testing {

// A record in centimetres whose workstation fits its person exactly.
inline constexpr TMeasureRecord kFittingRecord = {1,  0,  0,  34, 45, 58,  76, 21,
                                                  42, 63, 66, 42, 0,  118, 66, 45};

inline std::string bytesOf(const TMeasureRecord& record) {
    return {reinterpret_cast<const char*>(record.data()), record.size()};
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace tw::testing
