#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

// The pop-ups' debug hook: the texts go to the debug output as trace lines, never
// to the user and never to a log file. Level is kept for the caller's reading only.
void DebugMsg(std::string_view msg, int16_t level);

}  // namespace tw
