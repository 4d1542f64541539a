/*
 * Tests the actor-file parser on text and on files. It checks what a valid file yields, which
 * faults are refused with which message, the frame limit, and how frame paths are built from the
 * file's folder.
 */
#include "popups/core/actor_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/files.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

const std::string kValid =
    "# a test actor\n"
    "TidewellActor 1\n"
    "Name  Keyboard Kid \r\n"
    "Size 120 128\n"
    "Frames Kid\n"
    "\n"
    "Animation Show\n"
    "  Frame show-1.png 80\n"
    "  Frame show-2.png 120\n"
    "Animation Hide\n"
    "Frame hide.png 50\n"
    "Animation RestPose\n"
    "Frame rest.png 10000\n"
    "Animation GetAttention\n"
    "Frame wave.png 10\n";

// Frame paths are joined as base, then Frames folder, then file name. Animation lookup ignores
// case and gives null for an absent name.
TEST(ActorFile, ReadsNameStageAndAnimations) {
    std::string error;
    const auto actor = ParseActorText(kValid, "/a/", &error);
    ASSERT_TRUE(actor) << error;
    EXPECT_EQ(actor->name, "Keyboard Kid");
    EXPECT_EQ(actor->width, 120);
    EXPECT_EQ(actor->height, 128);
    ASSERT_EQ(actor->animations.size(), 4u);
    const ActorAnimation* show = actor->find("show");
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->frames.size(), 2u);
    EXPECT_EQ(show->frames[0].file, "/a/Kid/show-1.png");
    EXPECT_EQ(show->frames[1].intervalMs, 120);
    EXPECT_NE(actor->find("GETATTENTION"), nullptr);
    EXPECT_EQ(actor->find("Idle"), nullptr);
}

TEST(ActorFile, RefusesWhatItCannotUse) {
    // Replaces only the first occurrence, so each case alters kValid in exactly one place.
    const auto replaced = [](const std::string& from, const std::string& to) {
        std::string text = kValid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "empty"},
        {"# only a comment\n", "empty"},
        {replaced("TidewellActor 1", "TidewellActor 2"), "line 2: not an actor file"},
        {replaced("Size 120 128", "Size 120"), "line 4: Size needs"},
        {replaced("Size 120 128", "Size 120 4000"), "line 4: Size needs"},
        {replaced("Size 120 128\n", ""), "no Size"},
        {replaced("Frames Kid", "Frames ../Kid"), "line 5: Frames needs one plain folder name"},
        {replaced("Frames Kid", "Frames /etc"), "line 5: Frames needs"},
        {replaced("show-1.png 80", "../show-1.png 80"), "line 8: Frame needs"},
        {replaced("show-1.png 80", "show-1.png 5"), "line 8: Frame needs"},
        {replaced("show-1.png 80", "show-1.png 80ms"), "line 8: Frame needs"},
        {replaced("show-1.png 80", "show-1.png"), "line 8: Frame needs"},
        {replaced("Animation Hide", "Animation Show"), "line 10: the animation Show comes twice"},
        {replaced("Animation RestPose", "Animation Rest"), "no RestPose animation"},
        {replaced("Frame hide.png 50\n", ""), "the animation Hide has no frames"},
        {replaced("Name", "Nome"), "line 3: unknown statement \"Nome\""},
        {replaced("Frames Kid\n", ""), "line 7: a Frame before the Frames statement"},
        {"TidewellActor 1\nFrame a.png 10\n", "line 2: a Frame before any Animation"},
    };
    // Every case must fail, and its message must contain the reason, including the line number
    // where one is given.
    for (const Case& item : cases) {
        std::string error;
        EXPECT_EQ(ParseActorText(item.text, "/a/", &error), std::nullopt) << item.text;
        EXPECT_THAT(error, HasSubstr(item.reason)) << item.text;
    }
}

// Writes 1025 Frame lines, one past the limit. The text also lacks Hide and RestPose, so the frame
// limit must be reported before those end-of-file checks.
TEST(ActorFile, LimitsTheNumberOfFrames) {
    std::string text = "TidewellActor 1\nSize 20 20\nFrames F\nAnimation Show\n";
    for (int i = 0; i < 1025; ++i)
        text += "Frame f.png 10\n";
    std::string error;
    EXPECT_EQ(ParseActorText(text, "/a/", &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("more than 1024 frames"));
}

// ReadActorFile uses the file's own folder as the base and prefixes each error with the file's
// path.
TEST(ActorFile, FramesLieBesideTheFile) {
    const std::string folder = GetTempFolder() + "Assistants/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "kid.aal") << kValid;
    std::string error;
    const auto actor = ReadActorFile(folder + "kid.aal", &error);
    ASSERT_TRUE(actor) << error;
    EXPECT_EQ(actor->find("Hide")->frames[0].file, folder + "Kid/hide.png");

    EXPECT_EQ(ReadActorFile(folder + "missing.aal", &error), std::nullopt);
    EXPECT_EQ(error, folder + "missing.aal: no such file");
    std::ofstream(folder + "bad.aal") << "Animation Show\n";
    EXPECT_EQ(ReadActorFile(folder + "bad.aal", &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr(folder + "bad.aal: line 1: not an actor file"));
}

}  // namespace
}  // namespace tw
