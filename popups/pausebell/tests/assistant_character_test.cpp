// The assistant layer with the actors the build draws.
#include "popups/pausebell/assistant_character.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "lib/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The actor files and their frame folders, as the build stages them.
const std::string kAssistants = std::string(TIDEWELL_STAGE_DIR) + "/Addins/Assistants/";

// The character of an actor file that parses.
std::unique_ptr<AssistantCharacter> load(const std::string& actorFile, std::string* error = nullptr) {
    // A file that does not parse fails the calling test here but still yields null, so callers can
    // check the character as well.
    const std::optional<ActorDefinition> actor = ReadActorFile(actorFile, error);
    EXPECT_TRUE(actor) << actorFile;
    return actor ? AssistantCharacter::create(*actor, error) : nullptr;
}

// Each drawn actor loads at its own stage size, starts hidden, and defines every animation the
// reminder asks for by name.
TEST(AssistantCharacter, TheDrawnActorsLoad) {
    for (const auto& [file, size] :
         {std::pair{"KeyboardKid.aal", QSize(112, 128)}, std::pair{"pig.aal", QSize(112, 112)}}) {
        std::string error;
        const auto character = load(kAssistants + file, &error);
        ASSERT_NE(character, nullptr) << error;
        EXPECT_EQ(character->stageSize(), size);
        EXPECT_EQ(character->state(), AssistantCharacter::Hidden);
        const auto actor = ReadActorFile(kAssistants + file);
        for (const char* animation : {"Show", "Hide", "RestPose", "Idle", "GetAttention",
                                      "GetAttentionContinued", "GetAttentionReturn"})
            EXPECT_NE(actor->find(animation), nullptr) << file << " " << animation;
    }
}

TEST(AssistantCharacter, PlaysItsAnimationsInTurnAndRestsBetween) {
    const auto character = load(kAssistants + "pig.aal");
    ASSERT_NE(character, nullptr);
    // Showing starts with Show and settles into RestPose; each wait polls the state for up to 20
    // s.
    character->showCharacter();
    EXPECT_TRUE(character->isVisible());
    EXPECT_EQ(character->currentAnimation(), "Show");
    ASSERT_TRUE(QTest::qWaitFor([&] { return character->state() == AssistantCharacter::Resting; }, 20000));
    EXPECT_EQ(character->currentAnimation(), "RestPose");

    character->play("GetAttention");
    character->play("NoSuchAnimation");  // left out
    character->play("GetAttentionReturn");
    // Seen records each change of the current animation, so the expected list proves that the
    // queued animations played in order, that the unknown name was skipped, and that the character
    // rested at the end.
    std::vector<QString> seen;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (seen.empty() || seen.back() != character->currentAnimation())
                seen.push_back(character->currentAnimation());
            return character->state() == AssistantCharacter::Resting;
        },
        20000));
    EXPECT_EQ(seen, (std::vector<QString>{"GetAttention", "GetAttentionReturn", "RestPose"}));

    // Hide starts at once, but the widget stays visible until that animation has run and the state
    // is Hidden.
    character->hideCharacter();
    EXPECT_EQ(character->currentAnimation(), "Hide");
    ASSERT_TRUE(QTest::qWaitFor([&] { return character->state() == AssistantCharacter::Hidden; }, 20000));
    EXPECT_FALSE(character->isVisible());
}

TEST(AssistantCharacter, AFrameThatDoesNotLoadMeansNoAssistant) {
    // The actor is copied to the temporary folder so that the staged frames stay intact; the copy
    // loads first, which shows that the later failures come from the damaged frame.
    const std::string folder = GetTempFolder() + "Assistants/";
    fs::create_directories(folder);
    fs::copy(kAssistants + "pig", folder + "pig");
    fs::copy(kAssistants + "pig.aal", folder + "pig.aal");
    ASSERT_NE(load(folder + "pig.aal"), nullptr);

    std::ofstream(folder + "pig/idle-02.png", std::ios::trunc) << "not a picture";
    std::string error;
    EXPECT_EQ(load(folder + "pig.aal", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("idle-02.png cannot be read"));

    // A missing frame is reported the same way as a frame that cannot be decoded.
    fs::remove(folder + "pig/idle-02.png");
    EXPECT_EQ(load(folder + "pig.aal", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("idle-02.png cannot be read"));
}

}  // namespace
}  // namespace tw
