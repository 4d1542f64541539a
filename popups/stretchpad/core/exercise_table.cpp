/*
 * Holds the fixed table of the eleven exercises in rotation order, with the lookups the coach uses
 * on it. Each entry pairs its preference switch, animation kind, voice file and instruction text
 * with two frame sets: the first for the shaded pictures, the second for the line art. FramesFor
 * picks between the two sets by picture type, and FrameFilePath then builds each frame's file path
 * from the chosen set's prefix.
 */
#include "popups/stretchpad/core/exercise_table.h"

namespace tw {
namespace {

using K = AnimationKind;

// Entries must stay in rotation order with each number equal to its index plus one, because
// ExerciseByNumber and EnabledExercises index by number - 1. Each frame set reads as prefix, last
// frame index, first frame index and milliseconds between frames. For example, {"vc", 9, 0, 300}
// uses files vc1.jpg to vc10.jpg, starts at frame 0 and changes frame every 300 ms. Carriage
// returns inside an instruction separate its lines.
constexpr std::array<Exercise, kExerciseCount> kExercises = {{
    {1,
     "head bends",
     &PrefRecord::Vertical,
     K::Loop,
     "ex7.wav",
     "Do not attempt this exercise if you have neck problems. Move your head slowly. Do not stretch too far "
     "upward. Repeat about a dozen times.",
     {"vc", 9, 0, 300},
     {"c", 6, 3, 200}},
    {2,
     "head turns",
     &PrefRecord::Horizontal,
     K::Bounce,
     "ex8.wav",
     "Do not attempt this exercise if you have neck problems. Move your head slowly. Do not stretch too far "
     "in "
     "either direction. Repeat about a dozen times. ",
     {"vn", 14, 0, 300},
     {"n", 7, 3, 200}},
    {3,
     "chin tucks",
     &PrefRecord::Chin,
     K::Loop,
     "ex3.wav",
     "Looking straight ahead, pull your chin in until you feel a gentle stretching in the front of your "
     "neck. "
     "Hold for five seconds, relax then repeat.",
     {"vi", 1, 0, 1000},
     {"i", 1, 0, 1000}},
    {4,
     "shoulder circles",
     &PrefRecord::Circles,
     K::Loop,
     "ex6.wav",
     "Breath deeply and concentrate on relaxing tense muscles. Repeat a dozen times in one direction and "
     "then a "
     "dozen times in the other.",
     {"vs", 11, 1, 300},
     {"s", 9, 4, 200}},
    {5,
     "shoulder squeeze",
     &PrefRecord::Squeeze,
     K::Bounce,
     "ex5.wav",
     "Stand up with your arms straight and pointing toward the floor. Bring your hands together behind your "
     "back. Hold for five seconds.",
     {"vz", 6, 0, 300},
     {"z", 1, 0, 1000}},
    {6,
     "wrist circles",
     &PrefRecord::Wrist,
     K::Loop,
     "ex9.wav",
     "Breath deeply and concentrate on relaxing tense muscles.\rRepeat about a dozen times.",
     {"vw", 10, 1, 400},
     {"w", 7, 3, 200}},
    {7,
     "arm shakes",
     &PrefRecord::Shakes,
     K::Loop,
     "ex1.wav",
     "With shoulders relaxed and arms hanging loosely, gently shake your arms and wrists for about five "
     "seconds.",
     {"va", 1, 0, 1000},
     {"a", 1, 0, 1000}},
    {8,
     "arm turns",
     &PrefRecord::Turns,
     K::Bounce,
     "ex2.wav",
     "With shoulders relaxed turn your arms until your palms face forward. Hold for five seconds, relax and "
     "then repeat five to six times.",
     {"vt", 14, 5, 150},
     {"t", 1, 0, 1000}},
    {9,
     "finger extension",
     &PrefRecord::Extension,
     K::Loop,
     "ex4.wav",
     "Support your hands on a flat surface with wrists flat and straight. Stretch fingers apart gently. Hold "
     "extended for about five seconds, relax then repeat.",
     {"vf", 1, 0, 2000},
     {"f", 1, 0, 1000}},
    {10,
     "finger curls",
     &PrefRecord::Curls,
     K::Bounce,
     "ex10.wav",
     "Extend your fingers smoothly and fully.\rBreathe deeply and slowly as you exercise.\rRepeat about a "
     "dozen times.",
     {"vh", 6, 6, 300},
     {"h", 4, 2, 190}},
    {11,
     "posture",
     &PrefRecord::Posture,
     K::Loop,
     "ex11.wav",
     "Keep your neck and back straight and your lower back well supported. Keep your thighs and forearms "
     "parallel to the floor. Keep both feet flat, either on the ground or on a foot rest.",
     {"vp", 1, 0, 1000},
     {"p", 1, 0, 1000}},
}};

}  // namespace

const std::array<Exercise, kExerciseCount>& Exercises() {
    return kExercises;
}

const Exercise* ExerciseByNumber(int number) {
    // Out-of-range numbers, 0 included, give null rather than reading outside the array.
    if (number < 1 || number > kExerciseCount) return nullptr;
    return &kExercises[static_cast<size_t>(number - 1)];
}

const ExerciseFrames& FramesFor(const Exercise& exercise, char pictureType) {
    // Only an upper-case 'P' chooses the photos, so 'p' or any other character gets the line art.
    return pictureType == 'P' ? exercise.photos : exercise.plain;
}

// The pieces are joined without a separator, so the folder needs its trailing '/'. For example,
// "/opt/tw/" with prefix "vc" and n 3 gives "/opt/tw/art/vc3.jpg".
std::string FrameFilePath(const std::string& programFolder, std::string_view prefix, int n) {
    return programFolder + std::string(kArtFolder) + std::string(prefix) + std::to_string(n) + ".jpg";
}

}  // namespace tw
