#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Actor files (.aal): the animated assistant characters of the reminder. A text
// file, one statement per line, '#' starting a comment line:
//
//   TidewellActor 1              the first statement: the format and its version
//   Name Keyboard Kid            the character's name as shown to people
//   Size 120 128                 the stage in pixels (16 to 512 each way)
//   Frames KeyboardKid           the folder beside the actor file holding its frames
//   Animation Show               starts an animation; its frames follow in order
//   Frame show-01.png 80         a PNG frame of the folder and how long it shows, in
//                                milliseconds (10 to 10000)
//
// Show, Hide and RestPose (the still pose between animations) must be present;
// GetAttention, GetAttentionContinued, GetAttentionReturn and Idle are played when
// present. Names of animations compare without regard to case; folder and frame
// names must be plain file names.
namespace tw {

struct ActorFrame {
    std::string file;  // full path of the PNG
    int intervalMs = 0;
};

struct ActorAnimation {
    std::string name;
    std::vector<ActorFrame> frames;
};

struct ActorDefinition {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<ActorAnimation> animations;

    // The animation of that name, or null.
    const ActorAnimation* find(std::string_view animation) const;
};

// Parses the text of an actor file whose frames live in FramesBase (the actor
// file's folder, with a trailing '/'). Nothing, with the line and reason in Error,
// when a statement is unknown or malformed, a limit is passed or a required
// animation is missing.
std::optional<ActorDefinition> ParseActorText(std::string_view text, const std::string& framesBase,
                                              std::string* error = nullptr);

// Reads and parses an actor file; Error names the file.
std::optional<ActorDefinition> ReadActorFile(const std::string& path, std::string* error = nullptr);

}  // namespace tw
