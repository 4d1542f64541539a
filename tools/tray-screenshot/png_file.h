#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes Width x Height pixels (0xAARRGGBB, rows top down) as a PNG file; false when it cannot.
bool WritePng(const std::string& file, const std::vector<std::uint32_t>& pixels, int width, int height);
