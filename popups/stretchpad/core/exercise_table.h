#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "popups/core/pref_record.h"

namespace tw {

// How an exercise's frames run: a loop starts again at the first frame after the
// last; a bounce runs up to the last frame and back down, pausing on both ends.
enum class AnimationKind { Bounce, Loop };

// One picture set of an exercise: the frame files art/<FramePrefix><n>.jpg for
// n = 1 .. LastFrame + 1 (file n holds frame index n - 1), the frame the animation
// starts at and the milliseconds between frames.
struct ExerciseFrames {
    std::string_view FramePrefix;
    int LastFrame = 0;
    int FirstFrame = 0;
    int FrameInterval = 0;
};

// One of the eleven exercises. Number is its place in the rotation (1..11), the
// order in which the coach shows them; Enabled names the break-preferences switch
// that lets the user leave it out.
struct Exercise {
    int number;
    std::string_view name;
    bool PrefRecord::*Enabled;
    AnimationKind animation;
    std::string_view voiceFile;
    // Lines are separated by a carriage return.
    std::string_view instruction;
    ExerciseFrames photos;  // the shaded set, picture type 'P'
    ExerciseFrames plain;   // the line-art set, any other picture type
};

inline constexpr int kExerciseCount = 11;

// The exercises in rotation order: exercise N is at index N - 1.
const std::array<Exercise, kExerciseCount>& Exercises();

// The exercise with rotation number Number; nothing outside 1..11.
const Exercise* ExerciseByNumber(int number);

// The picture set MMPictureType chooses: 'P' (the setting's value Photos) the shaded
// set, anything else the line-art set.
const ExerciseFrames& FramesFor(const Exercise& exercise, char pictureType);

// Where frame file N (1-based) of Prefix lives in the program folder.
std::string FrameFilePath(const std::string& programFolder, std::string_view prefix, int n);

inline constexpr std::string_view kArtFolder = "art/";

}  // namespace tw
