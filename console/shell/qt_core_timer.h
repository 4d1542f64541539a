#pragma once

#include "console/core/core_timer.h"

// The console logic's timers on Qt's event loop.
namespace tw {

TimerFactory QtTimers();

}  // namespace tw
