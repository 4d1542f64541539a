// The exercise table against the frames the build stages, and frame loading when
// files are missing or damaged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "lib/files.h"
#include "popups/stretchpad/core/exercise_table.h"
#include "popups/stretchpad/core/jpeg_frames.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Frames are read from the Addins folder under the build's staging directory.
const std::string kAddins = std::string(TIDEWELL_STAGE_DIR) + "/Addins/";

// Each of the eleven exercises has a photo set and a plain set. That gives 22 distinct prefixes
// and 135 frames, counting LastFrame + 1 per set.
TEST(ExerciseTable, ElevenExercisesEachWithTheirOwnVoiceAndFrames) {
    std::set<std::string_view> voices;
    std::set<std::string_view> prefixes;
    int frames = 0;
    for (const Exercise& exercise : Exercises()) {
        // ExerciseByNumber must hand back the table's own entry, compared by address.
        EXPECT_EQ(ExerciseByNumber(exercise.number), &exercise);
        voices.insert(exercise.voiceFile);
        for (const ExerciseFrames* set : {&exercise.photos, &exercise.plain}) {
            prefixes.insert(set->FramePrefix);
            frames += set->LastFrame + 1;
            EXPECT_GE(set->FirstFrame, 0);
            EXPECT_LE(set->FirstFrame, set->LastFrame);
        }
        EXPECT_EQ(exercise.photos.FramePrefix[0], 'v');
    }
    EXPECT_EQ(voices.size(), 11u);
    EXPECT_EQ(prefixes.size(), 22u);
    EXPECT_EQ(frames, 135);
    EXPECT_EQ(ExerciseByNumber(0), nullptr);
    EXPECT_EQ(ExerciseByNumber(12), nullptr);
    // 'P' picks the photos; 'D' and any other letter, even '\0', pick the plain set.
    EXPECT_EQ(&FramesFor(*ExerciseByNumber(2), 'P'), &ExerciseByNumber(2)->photos);
    EXPECT_EQ(&FramesFor(*ExerciseByNumber(2), 'D'), &ExerciseByNumber(2)->plain);
    EXPECT_EQ(&FramesFor(*ExerciseByNumber(2), '\0'), &ExerciseByNumber(2)->plain);
}

// Every set of both picture types is staged whole, and every frame of a set decodes
// to the same size.
TEST(ExerciseFrames, AllTwentyTwoSetsResolveAndDecode) {
    for (const Exercise& exercise : Exercises()) {
        for (const char pictureType : {'P', 'D'}) {
            const ExerciseFrames& set = FramesFor(exercise, pictureType);
            SCOPED_TRACE(std::string(set.FramePrefix));
            // Every frame must be a four-byte-per-pixel buffer at least 200 pixels wide and the
            // same size as the first of its set.
            const LoadedFrames loaded = LoadExerciseFrameFiles(kAddins, set);
            EXPECT_FALSE(loaded.error) << loaded.problem;
            ASSERT_EQ(static_cast<int>(loaded.frames.size()), set.LastFrame + 1);
            for (const DecodedJpeg& frame : loaded.frames) {
                EXPECT_EQ(frame.width, loaded.frames.front().width);
                EXPECT_EQ(frame.height, loaded.frames.front().height);
                EXPECT_GE(frame.width, 200);
                EXPECT_EQ(frame.pixels.size(), static_cast<size_t>(frame.width * frame.height * 4));
            }
        }
    }
    // The files beyond a set's last frame are not there: the names count from 1.
    EXPECT_FALSE(fs::exists(FrameFilePath(kAddins, "vn", 16)));
    EXPECT_TRUE(fs::exists(FrameFilePath(kAddins, "vn", 15)));
    // No file numbered 0 exists either.
    EXPECT_FALSE(fs::exists(FrameFilePath(kAddins, "h", 0)));
}

// A set whose fourth file is missing or damaged loads its first three frames and
// reports the file.
TEST(ExerciseFrames, LoadingStopsAtTheFirstFileThatFails) {
    const std::string folder = GetTempFolder() + "program/";
    fs::create_directories(folder + "art");
    // Prefix vw, last frame 10, first frame 1 and 400 ms between frames make eleven files. They
    // are copied into a temporary program folder.
    const ExerciseFrames set{"vw", 10, 1, 400};
    for (int n = 1; n <= 11; ++n)
        fs::copy_file(FrameFilePath(kAddins, "vw", n), FrameFilePath(folder, "vw", n));
    const auto damage = [&](const std::string& how) {
        const std::string fourth = FrameFilePath(folder, "vw", 4);
        if (how == "missing") fs::remove(fourth);
        // Keeping 300 bytes leaves the start of the stream and cuts off the rest.
        if (how == "truncated") fs::resize_file(fourth, 300);
        if (how == "not a picture") std::ofstream(fourth, std::ios::trunc) << "RIFF....WAVE";
        if (how == "a folder") {
            fs::remove(fourth);
            fs::create_directory(fourth);
        }
    };
    for (const std::string how : {"missing", "truncated", "not a picture", "a folder"}) {
        SCOPED_TRACE(how);
        const std::string fourth = FrameFilePath(folder, "vw", 4);
        // remove_all is needed because the previous round may have left a folder in place of the
        // file. A good copy is restored before each damage.
        fs::remove_all(fourth);
        fs::copy_file(FrameFilePath(kAddins, "vw", 4), fourth);
        damage(how);
        const LoadedFrames loaded = LoadExerciseFrameFiles(folder, set);
        EXPECT_TRUE(loaded.error);
        EXPECT_EQ(loaded.frames.size(), 3u);
        // problem names the file that failed.
        EXPECT_THAT(loaded.problem, ::testing::HasSubstr("vw4.jpg"));
    }
}

}  // namespace
}  // namespace tw
