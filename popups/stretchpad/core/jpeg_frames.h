#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "popups/stretchpad/core/exercise_table.h"

namespace tw {

// A decoded picture: Width x Height pixels of four bytes each (red, green, blue and
// an unused fourth), rows top to bottom without padding.
struct DecodedJpeg {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes a JPEG file; nothing, with the reason in Error, when it cannot be read,
// is not a JPEG, is damaged or is larger than a frame can be.
std::optional<DecodedJpeg> DecodeJpegFile(const std::string& path, std::string* error = nullptr);

// The frames of one picture set, decoded in order until the first that fails.
struct LoadedFrames {
    std::vector<DecodedJpeg> frames;
    bool error = false;   // a file was missing or did not decode
    std::string problem;  // then: which file and why
};
LoadedFrames LoadExerciseFrameFiles(const std::string& programFolder, const ExerciseFrames& set);

// What the instruction panel says when an exercise's frames are missing.
inline constexpr const char* kMissingFramesText =
    "Error - Animation file/s missing. \rCheck the exercise file path on the \"Select Exercises\" tab,\r or "
    "reinstall Orvane";

}  // namespace tw
