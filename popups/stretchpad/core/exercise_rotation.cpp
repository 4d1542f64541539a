/*
 * Stores the rotation position in the settings value ExerciseIndex and steps through the enabled
 * exercises during a break. NextExerciseIndex is read once at the start and seeds
 * ExerciseRotation. Its tick() is called once per clock second and yields an exercise number every
 * 20 ticks.
 */
#include "popups/stretchpad/core/exercise_rotation.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "lib/client_settings.h"
#include "lib/variant.h"

namespace tw {
namespace {

constexpr std::string_view kExerciseIndexValue = "ExerciseIndex";

}  // namespace

int NextExerciseIndex(const TCustomQRSettings& settings) {
    const std::string stored = VarToStr(settings.ReadValue(kExerciseIndexValue, std::string("0")));
    int index = 0;
    const auto [end, code] = std::from_chars(stored.data(), stored.data() + stored.size(), index);
    // Anything unparsable, partly numeric or outside 0..11 restarts at 1. For example, "12" and
    // "3x" both give 1 and store 2.
    if (stored.empty() || code != std::errc() || end != stored.data() + stored.size() ||
        index > kExerciseCount || index < 0)
        index = 1;
    StoreExerciseIndex(settings, index + 1);
    return index;
}

void StoreExerciseIndex(const TCustomQRSettings& settings, int number) {
    settings.WriteValue(kExerciseIndexValue, std::to_string(number));
}

std::array<bool, kExerciseCount> EnabledExercises(const PrefRecord& pref) {
    std::array<bool, kExerciseCount> enabled{};
    for (const Exercise& exercise : Exercises())
        enabled[static_cast<size_t>(exercise.number - 1)] = pref.*exercise.Enabled;
    return enabled;
}

ExerciseRotation::ExerciseRotation(const std::array<bool, kExerciseCount>& enabled, int exerciseIndex)
    : enabled_(enabled), index_(exerciseIndex) {
    on_ = std::any_of(enabled.begin(), enabled.end(), [](bool on) { return on; });
    // The first exercise starts at the clock's first tick.
    ticks_ = on_ ? kSecondsPerExercise : 0;
}

std::optional<int> ExerciseRotation::tick() {
    if (!on_) return std::nullopt;
    if (++ticks_ < kSecondsPerExercise) return std::nullopt;
    do {
        // Wraps from 11 back to 1 and skips disabled exercises. From 0 or 11, with only exercise 3
        // enabled, the next is 3. The loop ends because on_ guarantees at least one exercise is
        // enabled.
        if (++index_ > kExerciseCount) index_ = 1;
    } while (index_ < 1 || !enabled_[static_cast<size_t>(index_ - 1)]);
    ticks_ = 0;
    return index_;
}

}  // namespace tw
