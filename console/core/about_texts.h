#pragma once

#include <cstdint>
#include <string>

// The texts of the about box that are worked out rather than designed.
namespace tw {

// The maker's web site, the about box's link.
inline constexpr const char* kMakerWebSite = "www.halvern.example";

// The maker's notice line for the year the box is opened in.
std::string NoticeLine(int year);

// A memory size in whole kilobytes with thousands separators, then " KB":
// 2,147,483,648 bytes give "2,097,152 KB"; less than a kilobyte gives " KB".
std::string PhysicalMemoryText(std::uint64_t bytes);

// The computer's physical memory in bytes; 0 when it cannot be told.
std::uint64_t TotalPhysicalMemory();

}  // namespace tw
