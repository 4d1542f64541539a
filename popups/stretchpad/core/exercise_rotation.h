#pragma once

#include <array>
#include <optional>

#include "popups/stretchpad/core/exercise_table.h"

namespace tw {

class TCustomQRSettings;

// The registry value ExerciseIndex: the number of the exercise the rotation showed
// last. Reads it (a value that is not a number, is above 11 or below 0 counts as 1),
// writes it back one higher, and returns what was read.
int NextExerciseIndex(const TCustomQRSettings& settings);
void StoreExerciseIndex(const TCustomQRSettings& settings, int number);

// Which exercises Pref lets the user do, by rotation number - 1.
std::array<bool, kExerciseCount> EnabledExercises(const PrefRecord& pref);

// The exercise rotation: every 20 seconds of the break clock the next enabled
// exercise in rotation order, the first at the clock's first tick. A click on an
// exercise menu stops it for the rest of the break.
class ExerciseRotation {
  public:
    static constexpr int kSecondsPerExercise = 20;

    ExerciseRotation(const std::array<bool, kExerciseCount>& enabled, int exerciseIndex);

    // One second of the clock: the number of the exercise to start now, if any.
    std::optional<int> tick();
    void stop() { on_ = false; }
    bool on() const { return on_; }
    int exerciseIndex() const { return index_; }

  private:
    std::array<bool, kExerciseCount> enabled_;
    bool on_ = false;
    int ticks_ = 0;
    int index_ = 0;
};

}  // namespace tw
