/*
 * Widget-free rules of the exercise-break page: the cycle-gap warning and the spoken-description
 * fragment.
 */
#include "console/settingspages/core/exercise_break_rules.h"

#include "console/settingsdoc/bound_values.h"
#include "lib/break_settings_elements.h"
#include "lib/xml_text.h"

namespace tw {

bool CyclesTooClose(int exerciseCycle, const TClientAddInSettings& document) {
    constexpr int kClosestApart = 3;  // minutes
    // The difference can be negative: exercise 8 against micro-pause 9 gives -1, and 33 against 30
    // gives 3; both warn, while 34 gives 4 and does not.
    return exerciseCycle - document.GetInt64(element::MPCycleLength) <= kClosestApart;
}

std::string SpokenDescriptionsFragment(bool on) {
    const std::string value = CheckedText(on);
    return XmlElementText(element::DescExAudibly, value) + XmlElementText(element::EBAudibleEx, value);
}

}  // namespace tw
