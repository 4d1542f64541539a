// The exercise rotation and the stored ExerciseIndex it goes on from.
#include "popups/stretchpad/core/exercise_rotation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lib/client_settings.h"
#include "lib/variant.h"

namespace tw {
namespace {

using ::testing::ElementsAreArray;

// Marks the given exercise numbers, counted from 1, as enabled. An empty list enables none.
std::array<bool, kExerciseCount> only(std::initializer_list<int> numbers) {
    std::array<bool, kExerciseCount> enabled{};
    for (const int number : numbers)
        enabled[static_cast<size_t>(number - 1)] = true;
    return enabled;
}

// The exercises started over Seconds of the clock, and the seconds they started at.
std::vector<std::pair<int, int>> started(ExerciseRotation& rotation, int seconds) {
    std::vector<std::pair<int, int>> result;
    // Each pair is the second an exercise started, counted from 1, then its number.
    for (int second = 1; second <= seconds; ++second)
        if (const auto number = rotation.tick()) result.emplace_back(second, *number);
    return result;
}

TEST(ExerciseIndex, TheStoredIndexIsReadAndWrittenOneHigher) {
    {
        TQRClientSettings fresh;
        fresh.Load(false);
        EXPECT_EQ(NextExerciseIndex(fresh), 0);  // none stored yet
    }
    const struct Case {
        const char* stored;
        int read;
        std::string written;
    } cases[] = {
        {"0", 0, "1"},   {"9", 9, "10"}, {"11", 11, "12"}, {"12", 1, "2"},
        {"abc", 1, "2"}, {"", 1, "2"},   {"-5", 1, "2"},   {"3 ", 1, "2"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stored);
        TQRClientSettings settings;
        settings.Load(false);
        settings.WriteValue("ExerciseIndex", std::string(item.stored));
        EXPECT_EQ(NextExerciseIndex(settings), item.read);
        EXPECT_EQ(VarToStr(settings.ReadValue("ExerciseIndex", std::string())), item.written);
    }
}

TEST(ExerciseRotation, TheNextEnabledExerciseComesAtTheFirstTickThenEveryTwentySeconds) {
    const std::array<bool, kExerciseCount> all = only({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const struct Case {
        const char* name;
        std::array<bool, kExerciseCount> enabled;
        int index;
        int seconds;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {"after 11 comes 1", all, 11, 41, {{1, 1}, {21, 2}, {41, 3}}},
        {"from 9", all, 9, 21, {{1, 10}, {21, 11}}},
        {"disabled ones are passed", only({2, 10}), 3, 61, {{1, 10}, {21, 2}, {41, 10}, {61, 2}}},
        {"only posture", only({11}), 4, 41, {{1, 11}, {21, 11}, {41, 11}}},
        {"none enabled", only({}), 4, 100, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ExerciseRotation rotation(item.enabled, item.index);
        EXPECT_THAT(started(rotation, item.seconds), ElementsAreArray(item.expected));
    }
}

TEST(ExerciseRotation, AMenuClickStopsItForTheRestOfTheBreak) {
    ExerciseRotation rotation(only({1, 2, 3}), 0);
    EXPECT_EQ(rotation.tick(), 1);
    // stop holds for every later tick of this rotation.
    rotation.stop();
    EXPECT_THAT(started(rotation, 100), ::testing::IsEmpty());
    // Even before its first exercise.
    ExerciseRotation early(only({1, 2, 3}), 0);
    early.stop();
    EXPECT_THAT(started(early, 100), ::testing::IsEmpty());
}

TEST(ExerciseRotation, EachPreferenceSwitchEnablesItsExercise) {
    PrefRecord pref;
    pref.Vertical = true;  // 1 head bends
    pref.Squeeze = true;   // 5 shoulder squeeze
    pref.Posture = true;   // 11 posture
    EXPECT_EQ(EnabledExercises(pref), only({1, 5, 11}));
    // PrefRecord{} clears all switches, including Posture, so only the two set next count.
    pref = PrefRecord{};
    pref.Shakes = true;  // 7 arm shakes
    pref.Curls = true;   // 10 finger curls
    EXPECT_EQ(EnabledExercises(pref), only({7, 10}));
}

}  // namespace
}  // namespace tw
