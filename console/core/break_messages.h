#pragma once

#include <cstdint>

#include "lib/break_monitor_protocol.h"
#include "platform/message_bus.h"

namespace tw {

// The numbers of the registered messages the console works with, obtained when
// its main window is created and handed to its pages.
struct BreakMessages {
    std::uint32_t breakControl = 0;
    std::uint32_t breakStatus = 0;
    std::uint32_t settingsChanged = 0;
};

inline BreakMessages RegisterBreakMessages() {
    return {platform::RegisterWindowMessage(kMsgBreakControlName),
            platform::RegisterWindowMessage(kMsgBreakStatusName),
            platform::RegisterWindowMessage(kMsgSettingsChangedName)};
}

}  // namespace tw
