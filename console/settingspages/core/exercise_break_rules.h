#pragma once

#include <string>

#include "lib/addin_settings.h"

// Rules of the exercise-break page that need no widgets.
namespace tw {

// The warning that the two cycles stand too close: an exercise cycle at most three
// minutes longer than the document's micro-pause cycle (0 when it has none), or
// shorter than it.
bool CyclesTooClose(int exerciseCycle, const TClientAddInSettings& document);

// What the spoken-description switch writes: its state as DescExAudibly, which the
// page shows and the exercise coach follows, and as EBAudibleEx, the coach's own key
// for the same switch, so that the two agree.
std::string SpokenDescriptionsFragment(bool on);

}  // namespace tw
