/*
 * Sends pop-up debug texts to the logger as trace lines, ignoring the level.
 */
#include "popups/core/debug_msg.h"

#include "lib/logger.h"

namespace tw {

void DebugMsg(std::string_view msg, int16_t /*level*/) {
    TLogger::Trace(msg);
}

}  // namespace tw
