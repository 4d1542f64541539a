/*
 * Checks ReminderSoundName for each kind of reminder. Codes 1 and 2 give the same file for both
 * kinds, while code 3 gives a different file per kind. Every other code, including 0, negative
 * numbers and both ends of the 32-bit range, gives no file.
 */
#include "popups/core/reminder_sounds.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ReminderSounds, TableByKindAndCode) {
    using K = ReminderKind;
    const struct Case {
        ReminderKind kind;
        int32_t code;
        std::optional<std::string_view> file;
    } cases[] = {
        {K::MicroPause, 1, "Very Soft.WAV"},
        {K::MicroPause, 2, "soft.wav"},
        {K::MicroPause, 3, "pause.wav"},
        {K::ExerciseBreak, 1, "Very Soft.WAV"},
        {K::ExerciseBreak, 2, "soft.wav"},
        {K::ExerciseBreak, 3, "stretchpad.wav"},
        {K::MicroPause, 0, std::nullopt},
        {K::ExerciseBreak, 0, std::nullopt},  // no code in the settings
        {K::MicroPause, 4, std::nullopt},
        {K::ExerciseBreak, -2, std::nullopt},
        {K::MicroPause, -1, std::nullopt},
        {K::ExerciseBreak, 4, std::nullopt},
        {K::MicroPause, INT32_MIN, std::nullopt},
        {K::ExerciseBreak, INT32_MAX, std::nullopt},
    };
    for (const Case& item : cases) {
        // The kind is printed as its number, so a failure message shows which kind and code were
        // being checked.
        EXPECT_EQ(ReminderSoundName(item.kind, item.code), item.file)
            << static_cast<int>(item.kind) << " code " << item.code;
    }
}

}  // namespace
}  // namespace tw
