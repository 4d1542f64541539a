#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::string_view kAssistantsFolder = "Assistants/";

// The actor file of an assistant style: <program folder>Assistants/<style>.aal.
// Nothing for an empty style, "standard" or "noactor" (in any case), a style that
// is not a plain file name, or a file that does not exist.
std::optional<std::string> AssistantFile(const std::string& programFolder, std::string_view style);

// The assistant's idle states and the level of idleness it reports.
inline constexpr int kAssistantStateResting = 1;
inline constexpr int kAssistantIdleLevelBored = 2;

// What the reminder plays when the assistant reports being idle: only when it rests
// at idle level 2, and then one time in ten, GetAttention, one time in five also
// GetAttentionContinued, then GetAttentionReturn. Empty when it plays nothing (the
// assistant then does its own idling). Random(n) gives a number from 0 to n - 1.
std::vector<std::string> AttentionAnimations(int state, int level, const std::function<int(int)>& random);

}  // namespace tw
