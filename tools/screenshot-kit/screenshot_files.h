#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a photographing tool needs that its own code can use without Qt's headers
// (Xlib's macros and Qt's do not mix).
namespace tw {

// A fresh folder /tmp/<Tool>.XXXXXX holding a home, settings, data, temporary and
// runtime folders of their own, set as the user's, so that no file and no running
// program of the real user is in the way; English texts, the test hooks switched
// off. Nothing, with the reason on stderr, when the folders cannot be made.
std::optional<std::string> MakePrivateRoot(const std::string& tool);

// Writes Width x Height pixels (0xAARRGGBB, rows top down) to File as a PNG and
// prints the file's name; says so on stderr when it cannot.
bool SavePixels(const std::string& file, const std::vector<std::uint32_t>& pixels, int width, int height);

}  // namespace tw
