#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

// What a reminder is for: the kind a pop-up is started with.
enum class ReminderKind : uint8_t { MicroPause = 0, ExerciseBreak = 1 };

inline constexpr std::string_view kSoundsFolder = "Sounds/";

// The reminder sounds: a micro-pause takes entry code - 1, an exercise break entry
// code + 2, so codes 1, 2 and 3 (soft, normal, loud) pick "Very Soft.WAV",
// "soft.wav" and "pause.wav" or "stretchpad.wav".
inline constexpr std::array<std::string_view, 6> kReminderSoundTable = {
    "Very Soft.WAV", "soft.wav", "pause.wav", "Very Soft.WAV", "soft.wav", "stretchpad.wav"};

// The file name for Kind and a sound code; nothing for a code outside 1..3.
std::optional<std::string_view> ReminderSoundName(ReminderKind kind, int32_t code);

}  // namespace tw
