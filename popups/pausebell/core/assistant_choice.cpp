/*
 * Finds the actor file for an assistant style and chooses the animations that draw attention.
 * AssistantFile returns a path only when it names an existing regular file. AttentionAnimations
 * draws from the given random function and returns the animation names in the order they are
 * played.
 */
#include "popups/pausebell/core/assistant_choice.h"

#include <filesystem>

#include "lib/strings.h"
#include "popups/core/plain_name.h"

namespace tw {

std::optional<std::string> AssistantFile(const std::string& programFolder, std::string_view style) {
    const std::string lower = LowerCase(style);
    // Lower case is used only to recognise the reserved names; the path is built from the style
    // exactly as given.
    if (lower.empty() || lower == "standard" || lower == "noactor" || !IsPlainName(style))
        return std::nullopt;
    const std::string file = programFolder + std::string(kAssistantsFolder) + std::string(style) + ".aal";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
}

std::vector<std::string> AttentionAnimations(int state, int level, const std::function<int(int)>& random) {
    // Because of short-circuit evaluation, random is called only once the state and level match,
    // so no draw is spent on other reports.
    if (state != kAssistantStateResting || level != kAssistantIdleLevelBored || random(10) != 0) return {};
    std::vector<std::string> animations{"GetAttention"};
    // The second draw is made only after the first one has come up 0.
    if (random(5) == 0) animations.emplace_back("GetAttentionContinued");
    animations.emplace_back("GetAttentionReturn");
    return animations;
}

}  // namespace tw
